#pragma once

#include <QList>

#include <sys/types.h>

// While it lives, this process (as root) belongs to group besides its own groups, as a member of
// a shared group would; its groups are put back after.
class ExtraGroup
{
public:
    explicit ExtraGroup(gid_t group);
    ~ExtraGroup();
    ExtraGroup(const ExtraGroup &) = delete;
    ExtraGroup &operator=(const ExtraGroup &) = delete;

    bool isSet() const { return m_set; }

private:
    QList<gid_t> m_groups;
    bool m_set = false;
};
