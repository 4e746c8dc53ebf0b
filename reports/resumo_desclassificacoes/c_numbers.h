#pragma once

#include <memory>

// While it lives, the C library formats numbers on this thread as the C locale does, with a
// decimal point, whatever locale the process was given: libxlsxwriter writes a workbook's
// numbers with snprintf, and a decimal comma would make the workbook unreadable. Other
// threads and the process's locale are left alone.
class CNumbersOnThisThread {
public:
    CNumbersOnThisThread();
    ~CNumbersOnThisThread();
    CNumbersOnThisThread(const CNumbersOnThisThread &) = delete;
    CNumbersOnThisThread &operator=(const CNumbersOnThisThread &) = delete;

private:
    struct Saved; // what the thread had before, as the platform's C library keeps it
    std::unique_ptr<Saved> saved_;
};
