#ifndef OVBOOKMARKS_DEBUG_P_H
#define OVBOOKMARKS_DEBUG_P_H

#include <QLoggingCategory>

/// The core library's logging category, "ovf.bookmarks"; debug output is off by default.
Q_DECLARE_LOGGING_CATEGORY(OVBOOKMARKS_LOG)

#endif
