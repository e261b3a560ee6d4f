#include "CloudLog.h"

#include "Nubilo.h"

void cloudLog(const QString& text)
{
    // Never creates the facade: a worker thread must not become its owner.
    if (Nubilo* facade = Nubilo::existing())
        emit facade->logMessage(text);
}

QString maskedAccount(const QString& account)
{
    const auto masked = [](const QString& part) {
        return part.isEmpty() ? QString() : part.left(1) + QStringLiteral("***");
    };
    const qsizetype at = account.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return masked(account);
    const QString domain = account.mid(at + 1);
    const qsizetype dot = domain.lastIndexOf(QLatin1Char('.'));
    // The top-level domain says little about the person and helps tell accounts apart.
    QString top = dot > 0 ? domain.mid(dot) : QString();
    if (top.size() > 8)
        top.clear();
    return masked(account.left(at)) + QLatin1Char('@') +
           masked(domain.left(dot > 0 ? dot : domain.size())) + top;
}
