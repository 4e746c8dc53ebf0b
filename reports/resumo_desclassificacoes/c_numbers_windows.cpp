#include "resumo_desclassificacoes/c_numbers.h"

#include <clocale>
#include <locale.h>
#include <string>

// The C runtime keeps one locale for the process unless a thread asks for its own, which
// starts as a copy of the process's.
struct CNumbersOnThisThread::Saved {
    int mode;
    std::string numbers;
};

CNumbersOnThisThread::CNumbersOnThisThread()
{
    const int mode = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char *numbers = ::setlocale(LC_NUMERIC, nullptr);
    saved_ = std::make_unique<Saved>(Saved{mode, numbers ? numbers : "C"});
    ::setlocale(LC_NUMERIC, "C");
}

CNumbersOnThisThread::~CNumbersOnThisThread()
{
    ::setlocale(LC_NUMERIC, saved_->numbers.c_str());
    if (saved_->mode != _ENABLE_PER_THREAD_LOCALE)
        ::_configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}
