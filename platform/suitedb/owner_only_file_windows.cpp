/*
 * Creates a new file on Windows with an access list that admits only its owner. The list is given
 * to CreateFileW itself, so the file never exists with the folder's wider rights, and CREATE_NEW
 * makes the existence check and the creation one step.
 */
#include "suitedb/owner_only_file.h"

#include "base/error.h"

#include <QFile>
#include <windows.h>
#include <sddl.h>

namespace suitedb {
namespace {

// Owner full control, nothing inherited from the folder: the file holds every company's
// data and the password hashes.
const wchar_t kOwnerOnly[] = L"D:P(A;;FA;;;OW)";

}

void CreateOwnerOnlyFile(const QString &path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnly, SDDL_REVISION_1, &descriptor, nullptr))
        throw base::Error(QStringLiteral("Não foi possível criar %1: %2").arg(path, qt_error_string(static_cast<int>(GetLastError()))));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // The error code is read before LocalFree, which could overwrite it; the descriptor is then
    // freed on success and failure alike.
    const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    LocalFree(descriptor);
    if (error == ERROR_FILE_EXISTS)
        throw base::Error(QStringLiteral("%1 já existe").arg(path));
    if (error != ERROR_SUCCESS)
        throw base::Error(QStringLiteral("Não foi possível criar %1: %2").arg(path, qt_error_string(static_cast<int>(error))));
    CloseHandle(file);
}

}
