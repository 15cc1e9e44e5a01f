// The metadata viewer: the tree item class (ids 512 to 767) that shows,
// under "MetaData", the .NET assemblies whose type information has been
// loaded, with their modules, namespaces, classes (constructors, methods,
// fields, properties, events, base class) and enumerations; the records
// the .NET bridge builds through the three services offered to it; and
// the bridge's entries the viewer calls (none while no bridge is loaded).
#pragma once

#include <cstdint>

#include "tools/wstree.h"

// A module, namespace, enumeration, class or member: its name and lists.
// Module: first its namespaces.  Namespace: first its classes, second its
// enumerations.  Enumeration: second its fields.  Class: the MC_ lists.
enum : int { MR_FIRST = 0, MR_SECOND = 1 };
enum : int { MC_METHODS, MC_FIELDS, MC_BASE, MC_PROPERTIES, MC_EVENTS, MC_CONSTRUCTORS, MC_LISTS };
struct MetaRecord {
    MetaRecord* next;   // the next sibling
    char16_t* name;     // owned, never null
    MetaRecord* list[MC_LISTS];
};
// An assembly whose metadata is loaded.
struct LoadedMetadata {
    LoadedMetadata* next;
    char16_t* name;
    MetaRecord* modules;
};
// The loaded assemblies, newest first.
extern LoadedMetadata* loadedmetadata;

// ---- the services the bridge builds the records with ---------------------------------------
// An assembly of that name is loaded.
bool metaview_findloaded(const char16_t* name);
// A new loaded assembly named name at the head of the list; null when memory runs out.
LoadedMetadata* metaview_addloaded(const char16_t* name);
// The record named name in *list, made and put at its head when absent
// (an empty name is "[Unnamed]"); null when memory runs out.
MetaRecord* metaview_findoradd(MetaRecord** list, const char16_t* name);
// A record added to the end of *list even when one of that name is there
// (a class's members: an overloaded method comes once per overload).
MetaRecord* metaview_append(MetaRecord** list, const char16_t* name);
// The assembly unlinked from the list and freed with its records.
void metaview_unload(LoadedMetadata* a);
void metaview_freeall();

// ---- the bridge's entries --------------------------------------------------------------------
struct MetaBridge {
    // Load the metadata of the type named name into the interpreter's own
    // domain (through the services): whether it did.
    bool (*loadtype)(const char16_t* name);
    // The assembly browser: a file dialog for an assembly, loaded when chosen.
    void (*browse)();
};
// Null while no .NET bridge is loaded: nothing loads.
extern const MetaBridge* metabridge;

// ---- the item class --------------------------------------------------------------------------
enum : int32_t {
    MVI_ROOT = 512, MVI_LOADED = 513, MVI_ASSEMBLY = 514, MVI_MODULES = 515, MVI_MODULE = 516,
    MVI_CLASSES = 517, MVI_CLASS = 518, MVI_NAMESPACES = 519, MVI_NAMESPACE = 520, MVI_ENUMS = 521,
    MVI_ENUM = 522, MVI_METHODS = 523, MVI_METHOD = 524, MVI_CONSTRUCTORS = 525, MVI_CONSTRUCTOR = 526,
    MVI_ENUMFIELDS = 527, MVI_ENUMFIELD = 528, MVI_FIELDS = 529, MVI_FIELD = 530, MVI_PROPERTIES = 531,
    MVI_PROPERTY = 532, MVI_EVENTS = 533, MVI_EVENT = 534, MVI_BASE = 535, MVI_LAST = 767,
};
extern const TreeClass METAVIEWCLASS;
int metaview_init(WsTree* t, const char16_t* prefix, void* user);
int metaview_populate(WsTree* t, TItem item);
int metaview_refresh(WsTree* t, TItem item, int32_t id);
// Every "MetaData" item deleted with its subtree.
void metaview_teardown(WsTree* t);
// The menu's commands on item: load an assembly (on the root), unload the
// assembly (on an assembly item); then the viewer's items refreshed.
constexpr int32_t MV_LOADASSEMBLY = 256, MV_UNLOAD = 257;
void metaview_command(WsTree* t, TItem item, int32_t command);
// The class named name: under the namespace the item's path gives, else in
// any loaded assembly, else after the bridge loaded it; null when missing.
MetaRecord* metaview_classof(WsTree* t, TItem item, const char16_t* name);
