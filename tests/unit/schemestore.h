// The colour schemes kept in memory for tests: the scheme services read,
// write and list what one map holds, keyed by the setting's path as the
// registry would hold it ("Colours\Scheme\<name>\...").
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "appshell/schemes.h"

inline std::map<std::u16string, std::vector<uint8_t>> schemestore;

// Fresh services over the map (emptied); the caller adds the others it needs.
inline void schemestore_install() {
    schemestore.clear();
    schemesvc = SchemeServices{};
    schemesvc.read = [](const char16_t* path, void* buf, size_t size) -> size_t {
        auto it = schemestore.find(path);
        if (it == schemestore.end()) return 0;
        if (!buf) return it->second.size();
        if (size < it->second.size()) return 0;
        std::memcpy(buf, it->second.data(), it->second.size());
        return it->second.size();
    };
    schemesvc.write = [](const char16_t* path, const void* data, size_t bytes) {
        auto* p = static_cast<const uint8_t*>(data);
        schemestore[path].assign(p, p + bytes);
        return true;
    };
    // each scheme once, by the name after the 16 characters of "Colours\Scheme\"
    schemesvc.enumschemes = [](void (*each)(const char16_t*, void*), void* data) {
        std::vector<std::u16string> names;
        for (const auto& [path, value] : schemestore) {
            std::u16string rest = path.substr(16);
            std::u16string name = rest.substr(0, rest.find(u'\\'));
            if (names.empty() || names.back() != name) names.push_back(name);
        }
        for (const auto& n : names) each(n.c_str(), data);
    };
}
