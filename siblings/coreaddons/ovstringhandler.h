#ifndef OVSTRINGHANDLER_H
#define OVSTRINGHANDLER_H

#include "ovcoreaddons_export.h"

#include <QString>

namespace OvStringHandler
{
/// Shortens @p str to exactly @p maxLength characters by replacing its middle
/// with "...", keeping the start and the end. Strings that fit are returned as
/// they are. A surrogate pair is never split.
OVCOREADDONS_EXPORT QString csqueeze(const QString &str, int maxLength = 40);
}

#endif
