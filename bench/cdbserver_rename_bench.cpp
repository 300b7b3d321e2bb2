// Renaming a tag that 1,000 rows of five tables reference: ICDBData.RenameTag of a server
// process, which announces each row to the hub with one sink connected in a process of its
// own, beside the library's own rename (qvCfgObj_select_update with the new name), each run on
// a fresh copy of the application made untimed. The server's lookups of the references and
// their rows are timed apart, in this process, to show where its time goes; the rest of it is
// the library's edit and the announcing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench_files.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/cdb_data.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "reference_lookups.h"
#include "tag_references_fixture.h"

namespace {

namespace fs = std::filesystem;
using com::Variant;

constexpr int kReferences = kReferenceTables * kReferencesPerTable;

// The application with the tag and its references, made once; each run renames in a copy of it.
const fs::path& made_application() {
    static const fs::path root = [] {
        const fs::path made = fs::path(work_dir()) / "made";
        fs::create_directories(made);
        TagReferences references(made.string());
        return made;
    }();
    return root;
}

std::string fresh_application() {
    static int runs = 0;
    const fs::path app = fs::path(work_dir()) / ("run" + std::to_string(++runs));
    fs::copy(made_application() / "app", app, fs::copy_options::recursive);
    return app.string();
}

const std::string& install() {
    static const std::string dir = (made_application() / "install").string();
    return dir;
}

void BM_ServerRenameTagOf1000References(benchmark::State& state) {
    Variant sink = com::CreateObject("HubTestPeer.Peer");
    com::call(sink, "Listen", int32_t{1});
    Variant server = com::CreateObject("QorvCDBServer.cQorv6");
    com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server.object());
    data->put_Qorv(install());
    int32_t announced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string app = fresh_application(), from = "BENCH", to = "BENCH2";
        state.ResumeTiming();
        bench_check(data->RenameTag(app, from, to), "the server's rename");
        state.PauseTiming();
        // Every row's event and the tag's two reach the sink before the next run.
        announced += kReferences + 2;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (com::CLng(com::get(sink, "Count")) < announced) {
            bench_check(std::chrono::steady_clock::now() < give_up, "the events at the sink");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.ResumeTiming();
    }
}

void BM_LibraryRenameOf1000References(benchmark::State& state) {
    QVCFG_TAG* tag = nullptr;
    QVCFG_VALERR* valerr = nullptr;
    bench_check(qvCfgTag_create(&tag) == 0 && qvCfgValErr_create(&valerr) == 0, "records");
    for (auto _ : state) {
        state.PauseTiming();
        const std::string app = fresh_application();
        QVCFG_SESS* sess = nullptr;
        QVCFG_CDB* object = nullptr;
        bench_check(qvCfgSess_open(install().c_str(), app.c_str(), &sess) == 0, "session");
        bench_check(qvCfgObj_get_cdb(sess, &object) == 0, "object table");
        state.ResumeTiming();
        bench_check(qvCfgObj_select_begin(object) == 0, "selection");
        bench_check(qvCfgObj_select_name(object, "BENCH", tag) == 0, "the tag");
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, "BENCH2");
        bench_check(qvCfgObj_select_update(object, tag, valerr) == 0, "the library's rename");
        qvCfgObj_select_end(object);
        state.PauseTiming();
        qvCfgSess_close(&sess);
        state.ResumeTiming();
    }
    qvCfgTag_destroy(&tag);
    qvCfgValErr_destroy(&valerr);
}

void BM_ServerLookupsOf1000References(benchmark::State& state) {
    ReferenceLookups lookups(install());
    const std::string app = fresh_application();
    for (auto _ : state) bench_check(lookups.run(app, "BENCH") == kReferences, "every reference");
}

BENCHMARK(BM_ServerRenameTagOf1000References)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LibraryRenameOf1000References)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ServerLookupsOf1000References)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    {
        com::testing::ComEnvironment environment;
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter({{"server rename / library rename", "BM_ServerRenameTagOf1000References",
                                 "BM_LibraryRenameOf1000References"},
                                {"server lookups / server rename", "BM_ServerLookupsOf1000References",
                                 "BM_ServerRenameTagOf1000References"}});
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(work_dir(), ec);
    return 0;
}
