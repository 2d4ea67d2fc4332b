#pragma once
// The adding of a child rep shared by every level of the logical tree: each level keeps its
// children in a map from id to owned rep, or to the rep itself.
#include <memory>
#include <new>

// The rep of `key` in one level's map, added (made from the key) when missing. Null, with the
// map as it was, when memory runs out: no entry is left without its rep.
template <class Map>
typename Map::mapped_type::element_type* tyhvAddRep(Map& reps, const typename Map::key_type& key)
{
    using Rep = typename Map::mapped_type::element_type;
    try {
        const auto [found, added] = reps.try_emplace(key);
        if (!added)
            return found->second.get();
        found->second.reset(new (std::nothrow) Rep(key));
        if (!found->second) {
            reps.erase(found);
            return nullptr;
        }
        return found->second.get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The rep of `key` in a map that holds its reps by value, added (made from the key) when missing.
// Null, with the map as it was, when memory runs out.
template <class Map>
typename Map::mapped_type* tyhvAddHeldRep(Map& reps, const typename Map::key_type& key)
{
    try {
        return &reps.try_emplace(key, key).first->second;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
