#include "ovbookmarkactioninterface.h"

OvBookmarkActionInterface::OvBookmarkActionInterface(const OvBookmark &bookmark)
    : bm(bookmark)
{
}

OvBookmarkActionInterface::~OvBookmarkActionInterface() = default;

OvBookmark OvBookmarkActionInterface::bookmark() const
{
    return bm;
}
