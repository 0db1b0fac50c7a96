// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVSIBLINGS_P_H
#define OVSIBLINGS_P_H

// The one place where the core library reaches the core add-ons services.
#include <OvBackup>
#include <OvDirWatch>
#include <OvStringHandler>
#include <OvUrlMimeData>

#endif
