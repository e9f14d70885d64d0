#pragma once

#include "world/PartInfo.h"

#include <irrTypes.h>

#include <memory>
#include <vector>

// The catalogue's entries of one part kind, in index order. A lookup past the end reads
// entry 0, because indices arrive from servers: every list the catalogue keeps has one.
class PartList
{
public:
    void add(std::unique_ptr<PartInfo> entry) { entries.push_back(std::move(entry)); }
    const PartInfo* get(irr::u32 index) const
    {
        return index < entries.size() ? entries[index].get() : entries[0].get();
    }
    irr::u32 count() const { return static_cast<irr::u32>(entries.size()); }

private:
    std::vector<std::unique_ptr<PartInfo>> entries;
};
