// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef OVEXPORTSFIXTURE_H
#define OVEXPORTSFIXTURE_H

// Stands for an installed header of a library whose private parts leak.
#include <QObject>

class OvExportsFixture : public QObject
{
    Q_OBJECT
public:
    struct Options {
        int depth = 0;
        void reset();
    };

    explicit OvExportsFixture(QObject *parent = nullptr);
    ~OvExportsFixture() override;

Q_SIGNALS:
    void changed();

private:
    class Private;
    Private *d;
};

namespace OvExportsFixtureNames
{
int count();
}

int ovExportsFixtureVersion();

#endif
