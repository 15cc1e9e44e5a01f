// Component files driven by lines run as at the session, in a folder of the
// test's own; at the end the file test hook is gone, every tie untied and
// the folder removed.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "exec/defn.h"
#include "files/cffns.h"
#include "platform/pfile.h"
#include "runline.h"
#include "structfixture.h"

// Flushes counted while the file test hook is countflush.
inline int flushes;
inline int countflush(int step) {
    flushes += step == PIO_FLUSH;
    return 0;
}

class CfFixture : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        runline_init();
        defn_init();
        cffns_init();
        std::filesystem::path p = std::filesystem::temp_directory_path() / ("cf" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        dir = p.generic_string();
    }
    void TearDown() override {
        pfile_iohook = nullptr;
        runquiet(U"⎕FUNTIE ⎕FNUMS");
        std::filesystem::remove_all(dir);
        runline_reset();
        StructFixture::TearDown();
    }
    static std::u32string text(const std::string& s) { return std::u32string(s.begin(), s.end()); }
    std::string dir;
};
