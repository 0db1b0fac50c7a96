#include "ovbookmarks_debug_p.h"

Q_LOGGING_CATEGORY(OVBOOKMARKS_LOG, "ovf.bookmarks", QtInfoMsg)
