/*
 * Replaces forbidden characters one for one, then trims the ends: " .a/b. " becomes "a-b", and
 * dots alone leave an empty text.
 */
#include "resumo_desclassificacoes/file_name.h"

QString FileNameOf(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'-';
    while (!text.isEmpty() && (text.front() == u'.' || text.front() == u' '))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u'.' || text.back() == u' '))
        text.chop(1);
    return text;
}
