#ifndef OVAUTHORIZED_H
#define OVAUTHORIZED_H

#include "ovconfigcore_export.h"

#include <QString>

namespace OvAuthorized
{
/// Whether the action @p action may be offered: true unless the restrictions
/// file "ovglobals" sets it to false in its group "Action Restrictions".
OVCONFIGCORE_EXPORT bool authorizeAction(const QString &action);
} // namespace OvAuthorized

#endif
