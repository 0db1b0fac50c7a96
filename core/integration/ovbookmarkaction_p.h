#ifndef OVBOOKMARKACTION_P_H
#define OVBOOKMARKACTION_P_H

class OvBookmarkOwner;

class OvBookmarkActionPrivate
{
public:
    explicit OvBookmarkActionPrivate(OvBookmarkOwner *owner)
        : owner(owner)
    {
    }

    OvBookmarkOwner *const owner;
};

#endif
