#pragma once

#include "oracle/oci.h"

#include <QString>

namespace oracle {

// The Oracle client's functions this project calls.
struct OciClient {
    QString path;
    QString version; // "19.3.0.0"
    OCIEnvNlsCreate_t EnvNlsCreate;
    OCIHandleAlloc_t HandleAlloc;
    OCIHandleFree_t HandleFree;
    OCIDescriptorAlloc_t DescriptorAlloc;
    OCIDescriptorFree_t DescriptorFree;
    OCIAttrSet_t AttrSet;
    OCIAttrGet_t AttrGet;
    OCIServerAttach_t ServerAttach;
    OCIServerDetach_t ServerDetach;
    OCISessionBegin_t SessionBegin;
    OCISessionEnd_t SessionEnd;
    OCIStmtPrepare2_t StmtPrepare2;
    OCIStmtRelease_t StmtRelease;
    OCIBindByName_t BindByName;
    OCIStmtExecute_t StmtExecute;
    OCIParamGet_t ParamGet;
    OCIDefineByPos_t DefineByPos;
    OCIStmtFetch2_t StmtFetch2;
    OCIErrorGet_t ErrorGet;
    OCIClientVersion_t ClientVersion;
    OCIServerRelease_t ServerRelease;
    OCILobGetLength2_t LobGetLength2;
    OCILobRead2_t LobRead2;
};

// The client, loaded at the first call: the one the process has loaded already, else the file
// R101_OCI_LIBRARY names, else the system's search. It stays loaded for the process's life
// (Oracle's client starts threads of its own and is not made to be unloaded). Throws
// base::Error, in Portuguese, saying what was looked for, where, and what to install.
const OciClient &ociClient();

}
