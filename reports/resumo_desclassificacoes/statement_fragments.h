#pragma once

// Parts of the report's statements that more than one statement needs the same.
namespace ResumoStatements {

// FROM and WHERE of the lots of the line (parameter ID_LINHA_PRODUCAO) on the date
// (DATA_ABATE) that the report lists, with L the lot.
extern const char *const kLotsOfTheDay;

// A condemnation class of a carcass half's typification TF, and the heading row at "DIF"
// that counts it.
struct CondemnationClass {
    const char *comment;
    const char *condition;
    int condenacao;
    int naoApreendidas;
};
extern const CondemnationClass kCondemnationClasses[3];

// The lot's sequence as printed: zero-padded to two digits, longer ones kept whole.
extern const char *const kLotText;

}
