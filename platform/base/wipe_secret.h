#pragma once

#include <QByteArray>
#include <QString>

namespace base {

// Overwrites a secret before its memory goes back to the heap, where a later allocation or
// a core dump would find it, and empties the variable. Characters shared with another copy
// still in use are left to that copy's last holder; literals cannot be written and are
// only let go.
inline void WipeSecret(QString &text)
{
    if (text.isDetached()) {
        volatile char16_t *characters = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < text.size(); ++i)
            characters[i] = 0;
    }
    text = QString();
}

inline void WipeSecret(QByteArray &bytes)
{
    if (bytes.isDetached()) {
        volatile char *characters = bytes.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            characters[i] = 0;
    }
    bytes = QByteArray();
}

// Wipes the secret it holds when it goes out of scope, however the scope ends.
template <typename Text>
class WipedOnExit {
public:
    explicit WipedOnExit(Text &secret) : secret_(secret) {}
    ~WipedOnExit() { WipeSecret(secret_); }
    WipedOnExit(const WipedOnExit &) = delete;
    WipedOnExit &operator=(const WipedOnExit &) = delete;

private:
    Text &secret_;
};

}
