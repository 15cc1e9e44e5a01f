// The OLEClient's COM object, against the system's Scripting.Dictionary: made
// by ProgID, class identifier or running instance, the failures of each way
// as their APL errors, the object released once when the object goes, the
// creation on an APL thread's own OS thread, and the call security the
// process starts COM with.
#include <windows.h>

#include <objbase.h>
#include <ole2.h>

#include <string>

#include "appshell/provider.h"
#include "guiwinfixture.h"
#include "ole/olecli.h"
#include "ole/olecli_win32.h"
#include "state/syncreq.h"
#include "state/thread.h"

namespace {

constexpr const char32_t* DICTIONARY_CLSID = U"{EE09B103-97E0-11CF-978F-00A02463E06F}";

class OleClient : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        kept = guisvc.create[GC_OLECLIENT];
        keptserver = syncservers[SYNC_COMCREATE];
        keptbegin = syncthread_begin;
        keptend = syncthread_end;
        keptifaces = comshared_freeifaces;
        keptclient = comshared_freeclient;
        olecli_install();
    }
    void TearDown() override {
        runquiet(U"⎕EX 2 1⍴'de'");
        syncthread_stop(0);
        GuiWindowFixture::TearDown();
        guisvc.create[GC_OLECLIENT] = kept;
        syncservers[SYNC_COMCREATE] = keptserver;
        syncthread_begin = keptbegin;
        syncthread_end = keptend;
        comshared_freeifaces = keptifaces;
        comshared_freeclient = keptclient;
        OleUninitialize();
    }
    static bool made(const std::u32string& props) {
        return runquiet((U"'d'⎕WC'OLEClient'" + props).c_str()) == 0;
    }
    // what olecli_install puts in place for the process, given back after
    GuiCreateFn kept;
    SyncServer keptserver;
    void (*keptbegin)();
    void (*keptend)();
    void (*keptifaces)(void*);
    void (*keptclient)(void*);
};

TEST_F(OleClient, AProgIDGivesItsClassIDAndALiveServer) {
    ASSERT_TRUE(made(U"('ClassName' 'Scripting.Dictionary')"));
    EXPECT_TRUE(holds(U"'" + std::u32string(DICTIONARY_CLSID) + U"'≡'d'⎕WG'ClassID'"));
    EXPECT_TRUE(holds(U"'Scripting.Dictionary'≡'d'⎕WG'ClassName'"));
    OleClientRecord* c = olecli_record(objectnamed("d"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->state, 1);
    ASSERT_NE(c->ifaces, nullptr);
    EXPECT_NE(c->ifaces->unknown, nullptr);
    EXPECT_NE(c->ifaces->factory, nullptr) << "a new instance keeps the factory that made it";
    EXPECT_NE(c->ifaces->dispatch, nullptr);
    EXPECT_EQ(c->ctltable[0], c->ifaces->unknown);
    CLSID want;
    CLSIDFromProgID(L"Scripting.Dictionary", &want);
    EXPECT_TRUE(IsEqualCLSID(c->clsid, want));
    EXPECT_EQ(olecli_livecount(), 1);
}

TEST_F(OleClient, ExpungingTheObjectReleasesTheServerOnce) {
    ASSERT_TRUE(made(U"('ClassName' 'Scripting.Dictionary')"));
    IUnknown* unk = olecli_record(objectnamed("d"))->ifaces->unknown;
    unk->AddRef();   // the test's own reference outlives the object's
    ASSERT_EQ(runquiet(U"⎕EX'd'"), 0u);
    EXPECT_EQ(olecli_livecount(), 0);
    EXPECT_EQ(unk->Release(), 0u) << "the object let go of each of its references";
}

TEST_F(OleClient, AClassIDAloneMakesTheObject) {
    ASSERT_TRUE(made(U"('ClassID' '" + std::u32string(DICTIONARY_CLSID) + U"')"));
    EXPECT_NE(olecli_record(objectnamed("d"))->ifaces->dispatch, nullptr);
}

TEST_F(OleClient, ABadClassIDIsForgivenWhenTheClassNameResolves) {
    ASSERT_TRUE(made(U"('ClassID' 'junk')('ClassName' 'Scripting.Dictionary')"));
    EXPECT_TRUE(holds(U"'" + std::u32string(DICTIONARY_CLSID) + U"'≡d.ClassID"));
}

TEST_F(OleClient, AClassDescriptionServesAsClassNameWithCaseIgnored) {
    // FileSystemObject's class is described as "FileSystem Object"
    ASSERT_TRUE(made(U"('ClassName' 'filesystem OBJECT')"));
    EXPECT_TRUE(holds(U"'{0D43FE01-F093-11CF-8940-00A0C9054228}'≡d.ClassID"));
    EXPECT_NE(olecli_record(objectnamed("d"))->ifaces->dispatch, nullptr);
}

TEST_F(OleClient, TwoObjectsHoldTwoServers) {
    ASSERT_TRUE(made(U"('ClassName' 'Scripting.Dictionary')"));
    ASSERT_EQ(runquiet(U"'e'⎕WC'OLEClient'('ClassName' 'Scripting.Dictionary')('InstanceMode' 'New')"), 0u);
    EXPECT_EQ(olecli_livecount(), 2);
    EXPECT_NE(olecli_record(objectnamed("d"))->ifaces->unknown, olecli_record(objectnamed("e"))->ifaces->unknown);
    ASSERT_EQ(runquiet(U"⎕EX'e'"), 0u);
    EXPECT_EQ(olecli_livecount(), 1);
}

struct Refusal {
    const char* name;
    const char32_t* props;
    const char32_t* message;
};
class OleClientRefusal : public OleClient, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OleClientRefusal, IsADomainErrorThatLeavesNothing) {
    EXPECT_EQ(runquiet((U"'d'⎕WC'OLEClient'" + std::u32string(GetParam().props)).c_str()), uint32_t(ERR_DOMAIN));
    EXPECT_TRUE(holds(U"'" + std::u32string(GetParam().message) + U"'≡⎕DMX.Message"));
    EXPECT_TRUE(holds(U"0=⎕NC'd'"));
    EXPECT_EQ(olecli_livecount(), 0) << "the failed creation's record went with the object";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OleClientRefusal,
    ::testing::Values(
        Refusal{"UnregisteredClassName", U"('ClassName' 'No.Such')", U"Cannot resolve name to a CLSID"},
        Refusal{"NothingGiven", U"('ClassName' '')('ClassID' '')", U"Cannot resolve name to a CLSID"},
        Refusal{"BadClassID", U"('ClassID' 'junk')", U"The CLSID is not in a valid format"},
        Refusal{"BadClassIDAndUnknownName", U"('ClassID' 'junk')('ClassName' 'No.Such')",
                U"The CLSID is not in a valid format"},
        Refusal{"ExistingOnlyWithNoneRunning", U"('ClassName' 'Scripting.Dictionary')('InstanceMode' 'ExistingOnly')",
                U"There is no running instance of the server"},
        Refusal{"UnparsableMoniker", U"('Moniker' '::no such moniker::')",
                U"There is no running instance of the server"},
        Refusal{"UnregisteredClassID", U"('ClassID' '{12345678-1234-1234-1234-123456789ABC}')",
                U"There is no class factory for the server"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST_F(OleClient, AThreadWithItsOwnOSThreadHasTheInstanceMadeThere) {
    ASSERT_TRUE(syncthread_start(0));
    ASSERT_TRUE(runningthread() && (runningthread()[THR_FLAGS] & THF_OWNOS));
    ASSERT_TRUE(made(U"('ClassName' 'Scripting.Dictionary')('InstanceMode' 'New')"));
    OleClientRecord* c = olecli_record(objectnamed("d"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ifaces->factory, nullptr) << "no factory crosses the threads";
    ASSERT_NE(c->ifaces->dispatch, nullptr);
    // the object answers through the interface handed to this apartment
    LPOLESTR name = const_cast<LPOLESTR>(L"Count");
    DISPID id = 0;
    EXPECT_EQ(c->ifaces->dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    DISPPARAMS none{};
    VARIANT count;
    VariantInit(&count);
    EXPECT_EQ(c->ifaces->dispatch->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &count,
                                          nullptr, nullptr),
              S_OK);
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 0);
    ASSERT_EQ(runquiet(U"⎕EX'd'"), 0u);
    EXPECT_EQ(olecli_livecount(), 0);
}

// The SID of the user the process runs as, into buf.
PSID processuser(BYTE (&buf)[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)]) {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    DWORD len = 0;
    BOOL ok = GetTokenInformation(token, TokenUser, buf, sizeof buf, &len);
    CloseHandle(token);
    return ok ? reinterpret_cast<TOKEN_USER*>(buf)->User.Sid : nullptr;
}

TEST(ComSecurity, OnlyTheUserAndTheSystemMayCallIn) {
    SECURITY_DESCRIPTOR* sd = com_calldescriptor();
    ASSERT_NE(sd, nullptr);
    EXPECT_TRUE(IsValidSecurityDescriptor(sd));
    BOOL present = FALSE, defaulted = TRUE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
    ASSERT_TRUE(present) << "no DACL would let everyone in";
    ASSERT_NE(dacl, nullptr);
    EXPECT_FALSE(defaulted);
    ACL_SIZE_INFORMATION info{};
    ASSERT_TRUE(GetAclInformation(dacl, &info, sizeof info, AclSizeInformation));
    ASSERT_EQ(info.AceCount, 2u);
    BYTE userbuf[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    PSID user = processuser(userbuf);
    ASSERT_NE(user, nullptr);
    BYTE system[SECURITY_MAX_SID_SIZE];
    DWORD syslen = sizeof system;
    ASSERT_TRUE(CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &syslen));
    PSID want[2] = {user, system};
    for (DWORD i = 0; i < 2; i++) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, i, &ace));
        auto* a = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(a->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << "ACE " << i;
        EXPECT_TRUE(a->Mask & COM_RIGHTS_EXECUTE) << "ACE " << i;
        EXPECT_TRUE(EqualSid(&a->SidStart, want[i])) << "ACE " << i;
    }
    PSID owner = nullptr;
    BOOL ownerdefaulted = TRUE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(sd, &owner, &ownerdefaulted));
    EXPECT_TRUE(owner && EqualSid(owner, user));
    EXPECT_EQ(com_calldescriptor(), sd) << "made once for the process";
}

}  // namespace
