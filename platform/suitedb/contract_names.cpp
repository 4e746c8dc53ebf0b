/*
 * Translates statements from the contract's dotted names to the engine's names, and engine
 * messages back again. translateContractNames walks the tokens, joins dotted words into one name
 * and looks it up among the objects and then the routines; what matches is replaced and the text
 * between is copied unchanged. Working on tokens keeps string literals and comments out of the
 * lookup. The two fixed lists here are the only source of names for both directions.
 */
#include "suitedb/contract_names.h"

#include "suitedb/sql_lexer.h"

#include <QSet>

namespace suitedb {
namespace {

// Stands in for the dot, which SQLite would read as separating a database name from a table.
const QChar kStoredSeparator = u'$';

// One routine: its upper-case contract name, the engine function without parentheses, and whether
// the statement supplies arguments.
struct Routine {
    QString name;
    QString function;
    bool takesArguments;
};

const QList<Routine> &routines()
{
    static const QList<Routine> list{
        {QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA"), QStringLiteral("korva_get_empresa"), false},
        {QStringLiteral("KORVA.PERMISSAO_EMPRESA"), QStringLiteral("korva_permissao_empresa"), true},
        {QStringLiteral("SYSDATE"), QStringLiteral("korva_sysdate"), false},
        {QStringLiteral("USER"), QStringLiteral("korva_user"), false},
    };
    return list;
}

// The same objects as a set, because the translation looks up every candidate name.
const QSet<QString> &contractObjectSet()
{
    static const QSet<QString> objects(contractObjects().cbegin(), contractObjects().cend());
    return objects;
}

// The first word of every name the translation replaces: most words of a statement are
// none of these, and are passed on without building any name.
bool mayStartAName(QStringView word)
{
    static const QStringList words = [] {
        QStringList first;
        for (const QString &object : contractObjects())
            first << object.section(u'.', 0, 0);
        for (const Routine &routine : routines())
            first << routine.name.section(u'.', 0, 0);
        first.removeDuplicates();
        return first;
    }();
    return std::any_of(words.cbegin(), words.cend(),
                       [word](const QString &w) { return word.size() == w.size() && word.compare(w, Qt::CaseInsensitive) == 0; });
}

bool isDot(const SqlToken &t) { return t.kind == SqlToken::Symbol && t.text == u'.'; }

// Skips blanks and comments; returns the token count when nothing follows.
qsizetype nextSignificant(const QList<SqlToken> &tokens, qsizetype i)
{
    while (i < tokens.size() && (tokens[i].kind == SqlToken::Space || tokens[i].kind == SqlToken::Comment))
        ++i;
    return i;
}

// What the engine calls for the routine `name` (upper case) whose tokens end before `after`;
// nothing when it is none, or when a routine without arguments and package is written with
// parentheses (then it is some other function).
QString routineCall(const QString &name, const QList<SqlToken> &tokens, qsizetype after)
{
    const auto routine = std::find_if(routines().begin(), routines().end(), [&](const Routine &r) { return r.name == name; });
    if (routine == routines().end())
        return {};
    const qsizetype next = nextSignificant(tokens, after);
    const bool calledWithParentheses = next < tokens.size() && tokens[next].text == u'(';
    // Its argument list already stands in the statement, so only the name is replaced.
    if (routine->takesArguments)
        return routine->function;
    // SQLite needs parentheses to call a function, so SYSDATE becomes korva_sysdate().
    if (!calledWithParentheses)
        return routine->function + QStringLiteral("()");
    // A packaged routine written with parentheses keeps its own, as adding more would double them;
    // USER(...) stays untouched.
    return name.contains(u'.') ? routine->function : QString();
}

}

// LoadGuard marks written tables by their place in this list in a 64-bit word, so it can hold at
// most 64 entries.
const QStringList &contractObjects()
{
    static const QStringList objects{
        QStringLiteral("KORVA_FIS.EMPRESA"),
        QStringLiteral("KORVA_PCP.LINHA_PRODUCAO"),
        QStringLiteral("KORVA_PEC.ORDEM_COMPRA_GADO"),
        QStringLiteral("KORVA_PEC.LOTE_ABATE"),
        QStringLiteral("KORVA_PEC.LOTE_ABATE_CURRAL"),
        QStringLiteral("KORVA_PEC.DESTINO_ABATE"),
        QStringLiteral("KORVA_PEC.REGISTRO_ABATE"),
        QStringLiteral("KORVA_PEC.HISTORICO_ANOMALIA"),
        QStringLiteral("KORVA_PEC.TIPIFICACAO_GADO"),
        QStringLiteral("KORVA_PEC.V_DESCRICAO_PONTO_CONTROLE"),
        QStringLiteral("KORVA_PEC.PARAMETROS"),
    };
    return objects;
}

QString storedName(const QString &qualifiedName)
{
    QString name = qualifiedName.toUpper();
    name.replace(u'.', kStoredSeparator);
    return name;
}

QString translateContractNames(const QString &sql)
{
    const QList<SqlToken> tokens = tokenizeSql(sql);
    QString out;
    out.reserve(sql.size() + 32);
    const QChar *copied = sql.constBegin(); // the text before it is in `out` already
    // Copies the untouched text before token `first`, then the replacement, and moves on past
    // token `last`. This works because token texts are views into `sql`, and it needs the calls to
    // come in text order.
    const auto replace = [&](qsizetype first, qsizetype last, QStringView by) {
        out += QStringView(copied, tokens[first].text.constBegin());
        out += by;
        copied = tokens[last].text.constEnd();
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // A word after a dot belongs to the name before it: in T.USER it is a column, not the
        // session's user.
        const bool afterDot = i > 0 && isDot(tokens[i - 1]);
        if (tokens[i].kind != SqlToken::Word || afterDot || !mayStartAName(tokens[i].text))
            continue;
        qsizetype last = i;
        QString chain = tokens[i].text.toString();
        // The name is taken whole before it is looked up, so USER.X is not mistaken for USER
        // followed by something else.
        while (last + 2 < tokens.size() && isDot(tokens[last + 1]) && tokens[last + 2].kind == SqlToken::Word) {
            chain += u'.';
            chain += tokens[last + 2].text;
            last += 2;
        }
        const QString upper = chain.toUpper();
        if (contractObjectSet().contains(upper))
            replace(i, last, storedName(chain));
        else if (const QString call = routineCall(upper, tokens, last + 1); !call.isEmpty())
            replace(i, last, call);
        i = last;
    }
    // Adds what follows the last replacement, or the whole statement when nothing was replaced.
    out += QStringView(copied, sql.constEnd());
    return out;
}

bool isPackagedRoutine(const QString &name)
{
    // The dot leaves out SYSDATE and USER, which are in the same list but belong to no package.
    return name.contains(u'.') && std::any_of(routines().cbegin(), routines().cend(), [&](const Routine &r) { return r.name == name; });
}

QString contractNamesIn(QString message)
{
    // One stored name may begin another, as LOTE_ABATE does LOTE_ABATE_CURRAL. The order still
    // does not matter: the shorter replacement only turns the $ into a dot, which is right for the
    // longer name too.
    for (const QString &object : contractObjects())
        message.replace(storedName(object), object, Qt::CaseInsensitive);
    return message;
}

}
