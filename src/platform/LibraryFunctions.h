#pragma once

#include <dlfcn.h>
#include <type_traits>

// A library opened on the first use of what needs it, not linked: linked, it and every library
// behind it are loaded and relocated at each start, before the window's first frame.
namespace LibraryFunctions {
// Opens `soname` and fills one `Functions` through `bindAll(functions, bind)`, where
// `bind(member, "name")` binds a member to the library's function of that name. Null when the
// library or one of the functions is missing. Call it once per `Functions` (from a static).
template <typename Functions, typename BindAll>
const Functions* open(const char* soname, BindAll bindAll)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Functions functions;
    bool complete = true;
    bindAll(functions, [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        complete = complete && function;
    });
    return complete ? &functions : nullptr;
}
}
