// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// A library that carries nothing but a copy of the catalog loader, for the
// catalog "ovcatalogprobe_qt". Its system locale can be replaced while it
// runs, which the real system locale cannot.
#include <QLocale>

namespace
{
QLocale *replacedLocale = nullptr;
}

QLocale ovProbeLocale()
{
    return replacedLocale ? *replacedLocale : QLocale::system();
}

extern "C" Q_DECL_EXPORT void ovcatalogprobe_setLocale(const char *name)
{
    delete replacedLocale;
    replacedLocale = new QLocale(QLatin1String(name));
}
