#include "extragroup.h"

#include <grp.h>
#include <unistd.h>

ExtraGroup::ExtraGroup(gid_t group)
{
    m_groups.resize(qMax(::getgroups(0, nullptr), 0));
    m_groups.resize(qMax(::getgroups(int(m_groups.size()), m_groups.data()), 0));
    QList<gid_t> groups = m_groups;
    groups.append(group);
    m_set = ::setgroups(size_t(groups.size()), groups.constData()) == 0;
}

ExtraGroup::~ExtraGroup()
{
    if (m_set)
        ::setgroups(size_t(m_groups.size()), m_groups.constData());
}
