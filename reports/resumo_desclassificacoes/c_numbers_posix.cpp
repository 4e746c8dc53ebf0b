#include "resumo_desclassificacoes/c_numbers.h"

#include "base/error.h"

#include <clocale>
#include <locale.h>

CNumbersOnThisThread::CNumbersOnThisThread()
    : c_(::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))), previous_(nullptr)
{
    if (!c_)
        throw base::Error(QStringLiteral("Não há memória para montar a planilha"));
    previous_ = ::uselocale(static_cast<locale_t>(c_));
}

CNumbersOnThisThread::~CNumbersOnThisThread()
{
    ::uselocale(static_cast<locale_t>(previous_));
    ::freelocale(static_cast<locale_t>(c_));
}
