// The COM side of the OLEClient object: the COM object found or made when
// the object is created (by ProgID or class description, by class
// identifier, by moniker, or attached to a running instance), the client
// record that holds its interfaces until the object goes, COM's start-up,
// and the creation of a new instance on an APL thread's own OS thread.
#pragma once

#include <windows.h>

#include <cstdint>

// The object's own interface slots, each holding one reference: the
// IUnknown it was made or bound as, the class factory that made it (null
// when it was found running or bound by moniker), a slot left empty, the
// IDispatch its member calls go through (null when the object has none),
// a second slot left empty.
struct OleClientIfaces {
    IUnknown* unknown;
    IClassFactory* factory;
    IUnknown* spare;
    IDispatch* dispatch;
    IUnknown* spare2;
};

// The client record: one per OLEClient, zero-filled on the process heap;
// the connection list, text buffer, site objects and control table belong
// to the hosting of controls (only slot 0 of the table, the object's
// IUnknown, is filled here).  next chains the live records; serial, never
// the same for two records of one run, is what the object's record names
// the record by with its address.
constexpr int OLE_CTLSLOTS = 15;
struct OleClientRecord {
    OleClientIfaces* ifaces;
    void* conns;
    CLSID clsid;
    int32_t state;
    void* text;
    void* site;
    IUnknown** ctltable;
    OleClientRecord* next;
    uint32_t serial;
};

// COM's start-up on the interpreter thread: unless NOOLEINITIALIZE says
// not, OleInitialize and the process's call security (calls authenticated
// with integrity, only the user and the system may call in).  1.
int cominit();
// The security descriptor cominit passes: absolute, owned by the user, its
// DACL allowing COM calls to the user and to SYSTEM only.  Null when the
// user's identity could not be read.  Lives as long as the process.
SECURITY_DESCRIPTOR* com_calldescriptor();

// The OLEClient's creation routine goes into the GUI system's table, and
// the request server of COM creation into the cross-thread service.
void olecli_install();
// The COM side of object n's creation: 0, or a message number of the OLE
// group (575 to 579 DOMAIN ERROR, 584 LIMIT ERROR).
int32_t olecli_create(int32_t n);
// Object n's COM side goes, when it is an OLEClient with a live client
// record: every interface released once, the record freed.  Whether n was
// an OLEClient.
bool olecli_destroy(int32_t n);
// Object n's live client record, or null.
OleClientRecord* olecli_record(int32_t n);
// The live client records.
int32_t olecli_livecount();
// Release each interface slot that holds one, and free the slots.
void olecli_releaseifaces(OleClientIfaces* ifaces);
// The class identifier's registry text in braces (StringFromGUID2's form).
void guid_text(const GUID& g, wchar_t out[39]);
