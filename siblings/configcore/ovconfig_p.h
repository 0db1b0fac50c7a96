#ifndef OVCONFIG_P_H
#define OVCONFIG_P_H

#include <QHash>
#include <QMap>
#include <QString>

class OvConfigPrivate
{
public:
    // Merges the entries of the file at @p path over those read so far; a
    // file that does not exist or cannot be read adds nothing.
    void parse(const QString &path);

    QMap<QString, QHash<QString, QString>> groups;
};

#endif
