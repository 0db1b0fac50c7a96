// SPDX-FileCopyrightText: 2026 The OvBookmarks authors
// SPDX-License-Identifier: LGPL-2.1-or-later

// Built with default visibility, so everything here with external linkage is
// exported: the check must tell the public parts from the leaks.
#include "ovexportsfixture.h"

#include <map>

class OvExportsFixture::Private
{
public:
    void tidy();
    int value = 0;
};

void OvExportsFixture::Private::tidy()
{
    value = 0;
}

class OvExportsFixtureDataPrivate
{
public:
    void clear();
    std::map<const OvExportsFixtureDataPrivate *, int> seen;
};

void OvExportsFixtureDataPrivate::clear()
{
    seen.clear();
    seen.emplace(this, 1);
}

namespace OvExportsFixtureDetail
{
int helper()
{
    return 2;
}
} // namespace OvExportsFixtureDetail

int ovExportsFixtureHelper()
{
    return 3;
}

void OvExportsFixture::Options::reset()
{
    depth = 0;
}

OvExportsFixture::OvExportsFixture(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

OvExportsFixture::~OvExportsFixture()
{
    delete d;
}

int OvExportsFixtureNames::count()
{
    return 1;
}

int ovExportsFixtureVersion()
{
    return 1;
}
