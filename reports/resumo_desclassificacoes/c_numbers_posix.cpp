/*
 * Gives the calling thread a numeric locale of its own while the object lives, then puts the
 * earlier one back.
 */
#include "resumo_desclassificacoes/c_numbers.h"

#include "base/error.h"

#include <clocale>
#include <locale.h>

struct CNumbersOnThisThread::Saved {
    locale_t c;
    locale_t previous;
};

CNumbersOnThisThread::CNumbersOnThisThread()
{
    const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (!c)
        throw base::Error(QStringLiteral("Não há memória para montar a planilha"));
    saved_ = std::make_unique<Saved>(Saved{c, ::uselocale(c)});
}

// The locale must be out of use before it is freed.
CNumbersOnThisThread::~CNumbersOnThisThread()
{
    ::uselocale(saved_->previous);
    ::freelocale(saved_->c);
}
