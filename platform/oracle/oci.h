/*
 * Supplies the handle types, constants and function pointer types through which the Oracle client
 * is called. OciClient holds one pointer for each function it needs, found by name at run time and
 * cast to the type given here. Neither compiler nor loader can therefore notice a wrong parameter,
 * width or constant; a mistake shows only as a failing call or damaged memory. Handles are created
 * by the client and are only passed around as pointers.
 */
#pragma once

// The part of the Oracle Call Interface this project calls, declared from Oracle's published
// OCI reference under OCI's own names, so that no Oracle header is needed to build. The client
// library is loaded at run time; these are the types of its functions, not declarations of
// functions to link against. The calling convention is the platform's C default, as Oracle's.

#include <cstddef>

extern "C" {

using sword = int;
using sb1 = signed char;
using ub1 = unsigned char;
using sb2 = short;
using ub2 = unsigned short;
using sb4 = int;
using ub4 = unsigned int;
using oraub8 = unsigned long long;
using OraText = unsigned char;

// These structs are never defined, so code can hold pointers to them but not look inside. Being
// distinct types, they cannot be swapped by accident, except where a function takes void * and
// relies on the type number passed beside it.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIServer;
struct OCISession;
struct OCIStmt;
struct OCIBind;
struct OCIDefine;
struct OCIParam;
struct OCILobLocator;
struct OCISnapshot;

// Return codes.
constexpr sword OCI_SUCCESS = 0;
// The call did its work and left a warning in the error handle; OciCalls::check lets it pass.
constexpr sword OCI_SUCCESS_WITH_INFO = 1;
// The normal end of a fetch, yet OciCalls::check throws on it, so a fetch has to test for it
// before handing the result to check.
constexpr sword OCI_NO_DATA = 100;
// The reason is in the error handle and is read with OCIErrorGet.
constexpr sword OCI_ERROR = -1;
// The handle itself was refused, so check uses a text of its own instead of asking for an error
// record.
constexpr sword OCI_INVALID_HANDLE = -2;

// Modes.
constexpr ub4 OCI_DEFAULT = 0x00000000;
constexpr ub4 OCI_THREADED = 0x00000001;
// An execute mode that describes the select list without running the query.
constexpr ub4 OCI_DESCRIBE_ONLY = 0x00000010;

// Handle and descriptor types.
constexpr ub4 OCI_HTYPE_ENV = 1;
constexpr ub4 OCI_HTYPE_ERROR = 2;
constexpr ub4 OCI_HTYPE_SVCCTX = 3;
constexpr ub4 OCI_HTYPE_STMT = 4;
constexpr ub4 OCI_HTYPE_BIND = 5;
constexpr ub4 OCI_HTYPE_DEFINE = 6;
constexpr ub4 OCI_HTYPE_SERVER = 8;
constexpr ub4 OCI_HTYPE_SESSION = 9;
// Descriptors have their own pair of functions, OCIDescriptorAlloc and OCIDescriptorFree; the
// handle functions do not take these types.
constexpr ub4 OCI_DTYPE_LOB = 50;
constexpr ub4 OCI_DTYPE_PARAM = 53;

// Attributes.
constexpr ub4 OCI_ATTR_DATA_SIZE = 1;
constexpr ub4 OCI_ATTR_DATA_TYPE = 2;
constexpr ub4 OCI_ATTR_NAME = 4;
// For a column of an executed select the client writes this as sb2, not ub1, so the receiving
// variable must have that width.
constexpr ub4 OCI_ATTR_PRECISION = 5;
constexpr ub4 OCI_ATTR_SCALE = 6;
// The same number as OCI_ATTR_SCALE without a clash: an attribute number has meaning only together
// with the handle type it is used on.
constexpr ub4 OCI_ATTR_SERVER = 6;
constexpr ub4 OCI_ATTR_SESSION = 7;
constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
constexpr ub4 OCI_ATTR_PREFETCH_ROWS = 11;
// Column positions for OCIParamGet and OCIDefineByPos run from 1 to this count, not from 0.
constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;
constexpr ub4 OCI_ATTR_USERNAME = 22;
// User name and password are set on the session handle before OCISessionBegin with OCI_CRED_RDBMS.
constexpr ub4 OCI_ATTR_PASSWORD = 23;
constexpr ub4 OCI_ATTR_STMT_TYPE = 24;
constexpr ub4 OCI_ATTR_CHAR_USED = 285;
// Counts characters where OCI_ATTR_DATA_SIZE counts bytes: in an AL32UTF8 database a VARCHAR2(60
// CHAR) column has 60 here and 240 there.
constexpr ub4 OCI_ATTR_CHAR_SIZE = 286;

// Credentials, syntax, fetch orientation, statement types.
constexpr ub4 OCI_CRED_RDBMS = 1;
constexpr ub4 OCI_NTV_SYNTAX = 1;
constexpr ub2 OCI_FETCH_NEXT = 0x02;
// A select may be executed with iters 0 and fetched afterwards; other statements need at least 1
// to run at all.
constexpr ub2 OCI_STMT_SELECT = 1;

// External data types.
constexpr ub2 SQLT_CHR = 1;
constexpr ub2 SQLT_NUM = 2;
constexpr ub2 SQLT_FLT = 4;
// Ends with a zero byte, so a receiving buffer needs room for one byte more than the text.
constexpr ub2 SQLT_STR = 5;
// Seven bytes, with 100 added to century and year and 1 to hour, minute and second: 2024 is stored
// as 120 and 124, and midnight as 1, 1, 1.
constexpr ub2 SQLT_DAT = 12;
constexpr ub2 SQLT_AFC = 96;
// A column of this type is fetched as a locator; its bytes come through OCILobRead2.
constexpr ub2 SQLT_BLOB = 113;

// Character sets and forms, LOB pieces, indicators.
constexpr ub2 ORACLE_AL32UTF8_ID = 873; // Oracle's id of the character set AL32UTF8 (not an OCI macro)
constexpr ub1 SQLCS_IMPLICIT = 1;
constexpr ub1 OCI_ONE_PIECE = 0;
// Tested in the indicator variable after a fetch, since the value buffer does not tell a null; set
// there before execution, it binds a null.
constexpr sb2 OCI_IND_NULL = -1;

using OCIEnvNlsCreate_t = sword (*)(OCIEnv **envhpp, ub4 mode, void *ctxp, void *(*malocfp)(void *, size_t),
                                    void *(*ralocfp)(void *, void *, size_t), void (*mfreefp)(void *, void *),
                                    size_t xtramemSz, void **usrmempp, ub2 charset, ub2 ncharset);
using OCIHandleAlloc_t = sword (*)(const void *parenth, void **hndlpp, ub4 type, size_t xtramemSz, void **usrmempp);
using OCIHandleFree_t = sword (*)(void *hndlp, ub4 type);
using OCIDescriptorAlloc_t = sword (*)(const void *parenth, void **descpp, ub4 type, size_t xtramemSz, void **usrmempp);
using OCIDescriptorFree_t = sword (*)(void *descp, ub4 type);
using OCIAttrSet_t = sword (*)(void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size, ub4 attrtype, OCIError *errhp);
using OCIAttrGet_t = sword (*)(const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep, ub4 attrtype,
                               OCIError *errhp);
using OCIServerAttach_t = sword (*)(OCIServer *srvhp, OCIError *errhp, const OraText *dblink, sb4 dblinkLen, ub4 mode);
using OCIServerDetach_t = sword (*)(OCIServer *srvhp, OCIError *errhp, ub4 mode);
using OCISessionBegin_t = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 credt, ub4 mode);
using OCISessionEnd_t = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 mode);
using OCIStmtPrepare2_t = sword (*)(OCISvcCtx *svchp, OCIStmt **stmtp, OCIError *errhp, const OraText *stmt, ub4 stmtLen,
                                    const OraText *key, ub4 keyLen, ub4 language, ub4 mode);
using OCIStmtRelease_t = sword (*)(OCIStmt *stmtp, OCIError *errhp, const OraText *key, ub4 keyLen, ub4 mode);
using OCIBindByName_t = sword (*)(OCIStmt *stmtp, OCIBind **bindp, OCIError *errhp, const OraText *placeholder,
                                  sb4 placehLen, void *valuep, sb4 valueSz, ub2 dty, void *indp, ub2 *alenp, ub2 *rcodep,
                                  ub4 maxarrLen, ub4 *curelep, ub4 mode);
using OCIStmtExecute_t = sword (*)(OCISvcCtx *svchp, OCIStmt *stmtp, OCIError *errhp, ub4 iters, ub4 rowoff,
                                   const OCISnapshot *snapIn, OCISnapshot *snapOut, ub4 mode);
using OCIParamGet_t = sword (*)(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp, ub4 pos);
using OCIDefineByPos_t = sword (*)(OCIStmt *stmtp, OCIDefine **defnpp, OCIError *errhp, ub4 position, void *valuep,
                                   sb4 valueSz, ub2 dty, void *indp, ub2 *rlenp, ub2 *rcodep, ub4 mode);
using OCIStmtFetch2_t = sword (*)(OCIStmt *stmtp, OCIError *errhp, ub4 nrows, ub2 orientation, sb4 fetchOffset, ub4 mode);
using OCIErrorGet_t = sword (*)(void *hndlp, ub4 recordno, OraText *sqlstate, sb4 *errcodep, OraText *bufp, ub4 bufsiz,
                                ub4 type);
using OCIClientVersion_t = void (*)(sword *majorVersion, sword *minorVersion, sword *updateNum, sword *patchNum,
                                    sword *portUpdateNum);
using OCIServerRelease_t = sword (*)(void *hndlp, OCIError *errhp, OraText *bufp, ub4 bufsz, ub1 hndltype, ub4 *version);
using OCILobGetLength2_t = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *lenp);
using OCILobRead2_t = sword (*)(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, oraub8 *byteAmtp,
                                oraub8 *charAmtp, oraub8 offset, void *bufp, oraub8 bufl, ub1 piece, void *ctxp,
                                sb4 (*cbfp)(void *ctxp, const void *bufp, oraub8 lenp, ub1 piecep, void **changedBufpp,
                                            oraub8 *changedLenp),
                                ub2 csid, ub1 csfrm);
}
