#include "ovbookmarkswidgets_debug_p.h"

Q_LOGGING_CATEGORY(OVBOOKMARKSWIDGETS_LOG, "ovf.bookmarks.widgets", QtInfoMsg)
