// Polling the simulated converter over SNMP on loopback: every object of 256 read and 256 write
// records by GET with several variables a request (what the monitor and uc51820-cli snmp get do),
// beside net-snmp's snmpbulkwalk of the same subtree, in the same run.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "core/generators/mib_objects.hpp"
#include "core/image/image_layout.hpp"
#include "online/snmp_client.hpp"
#include "support/spawn.hpp"
#include "support/temp_dir.hpp"

namespace {

// The simulator and both clients use this address and port. Port is kept as text because it goes
// onto command lines, and it is parsed with stoi for the session settings.
constexpr const char* Address = "127.0.0.90";
constexpr const char* Port = "16171";

// A simulator serving 2 x 256 integer records of one community, started once for the whole run.
class Simulator {
public:
    // Builds a configuration image in memory, writes it into a flash file and starts the simulator
    // process on that file.
    Simulator() {
        uc::image::ConfigImage image;
        // SNMP version 2 with community plant matches both clients: the session sets community
        // plant, and snmpbulkwalk runs with -v2c -c plant.
        image.parameters.snmpFlags = uc::image::Snmp_Version2;
        image.parameters.readRecordCount = 256;
        image.parameters.writeRecordCount = 256;
        // Read record k and write record k get identical settings: Position k * 4 and 16 bits, so
        // record 3 sits at 12.
        for (uint16_t k = 0; k < 256; ++k)
            for (auto* table : {&image.readRecords, &image.writeRecords}) {
                uc::image::AccessRecord& r = (*table)[k];
                r.position = static_cast<uint16_t>(k * 4);
                r.sizeBits = 16;
                r.flags = uc::image::Record_Integer;
                r.community = {'p', 'l', 'a', 'n', 't'};
            }
        // The flash file is 0x80000 bytes filled with 0xFF, and Image_Size bytes from offset
        // 0x68000 are replaced by the serialized image.
        std::string flash(0x80000, '\xFF');
        flash.replace(0x68000, uc::image::Image_Size, uc::image::serializeImage(image));
        uc::test::writeFile(m_dir / "flash.bin", flash);
        m_pid = uc::test::spawn({(uc::test::binDir() / "uc51820-sim").string(), "--address", Address,
                                 "--flash", (m_dir / "flash.bin").string(), "--snmp-port", Port},
                                m_dir / "sim.log");
        // Polls the log every 10 ms, at most 500 times (about 5 s), for the agent's start line. If
        // the line never shows, the constructor still returns, and the benchmarks then fail when
        // they open a session or send a request.
        for (int i = 0;
             i < 500 && uc::test::readFile(m_dir / "sim.log").find("SNMP agent on") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Only a process that was actually spawned is terminated, and it is waited for so it does not
    // outlive the run.
    ~Simulator() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            uc::test::waitExit(m_pid);
        }
    }

private:
    uc::test::TempDir m_dir;
    pid_t m_pid = -1;
};

// A function-local static, so the first benchmark that calls this starts the simulator, both
// benchmarks share it, and it is stopped at program exit.
Simulator& simulator() {
    static Simulator s;
    return s;
}

// Builds MIB rows numbered 1 to 256 for each table, to match the simulator's record counts, and
// keeps only the Record objects. A 0 is appended to each OID to address the object's instance.
std::vector<uc::generators::Oid> allInstances() {
    uc::generators::MibRows rows;
    for (size_t n = 1; n <= 256; ++n) {
        rows.read.push_back({"", true, n});
        rows.write.push_back({"", true, n});
    }
    std::vector<uc::generators::Oid> oids;
    for (const auto& object : uc::generators::mibObjects(rows))
        if (object.kind == uc::generators::MibObjectKind::Record) {
            oids.push_back(object.oid);
            oids.back().push_back(0);
        }
    return oids;
}

// One full poll of the 512 record objects, `state.range(0)` variables a request.
void BM_PollAllRecords(benchmark::State& state) {
    simulator();
    // Initializes the SNMP client before a session is opened.
    uc::online::initSnmpClient();
    uc::online::SessionSettings settings;
    settings.address = Address;
    settings.port = static_cast<uint16_t>(std::stoi(Port));
    settings.community = "plant";
    std::string why;
    auto session = uc::online::SnmpSession::open(settings, why);
    if (!session) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto oids = allInstances();
    const size_t per = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        size_t values = 0;
        // Requests are sent in slices of per OIDs, and the last slice is cut short by min. With
        // 512 OIDs, an argument of 16 gives 32 requests and an argument of 1 gives 512.
        for (size_t start = 0; start < oids.size(); start += per) {
            const std::vector<uc::generators::Oid> chunk(oids.begin() + start,
                                                         oids.begin() + std::min(oids.size(), start + per));
            const auto answer = session->get(chunk);
            if (!answer.ok()) {
                state.SkipWithError(answer.error.c_str());
                return;
            }
            values += answer.vars.size();
        }
        // The variables counted over all slices must equal the number of OIDs asked for, so a
        // reply that leaves variables out fails the run.
        if (values != oids.size()) {
            state.SkipWithError("not every object answered");
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(oids.size());
}
// Real time is used because most of the time is spent waiting on the simulator process, not on
// this thread's CPU.
BENCHMARK(BM_PollAllRecords)->Arg(1)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// net-snmp's snmpbulkwalk of the whole data subtree (the records and the sixteen blocks), as a
// process: what a MIB browser's walk costs.
void BM_SnmpBulkWalkProcess(benchmark::State& state) {
    simulator();
    // -Cr sets the repetitions of each bulk request, -On prints numeric OIDs, and the leading dot
    // makes the data OID absolute. Stderr is merged into the pipe.
    const std::string command = "snmpbulkwalk -v2c -c plant -Cr" + std::to_string(state.range(0)) + " -On " +
                                Address + ":" + Port + " ." +
                                uc::generators::oidText(uc::generators::mibDataOid()) + " 2>&1";
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("snmpbulkwalk cannot be started");
            return;
        }
        char buffer[65536];
        size_t lines = 0;
        while (::fgets(buffer, sizeof buffer, pipe))
            ++lines;
        // A nonzero exit status, or fewer than 512 output lines, is treated as a failed or missing
        // snmpbulkwalk.
        if (::pclose(pipe) != 0 || lines < 512) {
            state.SkipWithError("snmpbulkwalk failed (package snmp)");
            return;
        }
        state.counters["lines"] = static_cast<double>(lines);
    }
}
BENCHMARK(BM_SnmpBulkWalkProcess)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
