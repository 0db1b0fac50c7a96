// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVDETACHEDNODES_P_H
#define OVDETACHEDNODES_P_H

#include <QDomDocument>

// A node outside any tree points at the document that made it, and QDom does
// not keep that document alive for it: once the document is gone, anything
// that asks the node for its document reads freed memory. Nodes that leave a
// collection, or never belong to one, are handed to a document that is never
// destroyed instead. It owns none of them; they are freed with their last handle.
namespace OvDetachedNodes
{
QDomDocument document();
/// Makes @p node, which has no parent, point at document().
void adopt(const QDomNode &node);
} // namespace OvDetachedNodes

#endif
