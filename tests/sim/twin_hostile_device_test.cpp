// The twin's BACnet side against a device that answers wrongly on purpose: a small responder
// of the test's own (the core's codec on a UDP socket) answers ReadProperty well at first,
// then each object in its own hostile way. A row takes an answer exactly when the BACnet
// client would: no hostile answer may change a value, and SNMP serves every row (a walk
// too) without an error.
#include <atomic>
#include <cmath>
#include <thread>

#include "core/bacnet/apdu.h"
#include "core/bacnet/bvlc.h"
#include "core/bacnet/message.h"
#include "core/bacnet/npdu.h"
#include "core/bacnet/services.h"
#include "tests/sim/twin_fixture.h"
#include "platform/udp_socket.h"

namespace mosaicor {
namespace {

using namespace bacnet;

enum class Mode {
  Good,             // the right answer (44.4 once hostile answers start)
  Other_Invoke_Id,  // its answer under the invoke id of the next request that arrives
  Segmented,        // the first segment of a segmented answer, more follows
  Last_Segment,     // flagged segmented, no more follows
  Other_Object,
  Other_Property,
  Two_Values,
  Foreign_Network,  // an NPDU source network the row does not use
  Oversized,        // longer than the 1476 bytes the twin accepts
  Not_A_Number,
  Forwarded,        // its answer in a Forwarded-NPDU naming the device: the twin uses no BBMD
};

struct Case {
  Mode mode;
  const char* name;
  const char* status;  // in the row's status once hostile answers start
  const char* snmp;    // what SNMP serves then
};

// Row n asks Analog Value n; 12.5 read with "(Float to Int) * 10" is 125. The NaN row keeps
// the value as it comes (a Real in 4 bytes) and SNMP converts it ("Float": 13).
const Case kCases[] = {
    {Mode::Good, "good", "\"value\": \"44.4\", \"error\": \"\", \"failing\": false", "444"},
    {Mode::Other_Invoke_Id, "otherid", "\"value\": \"12.5\", \"error\": \"no answer", "125"},
    {Mode::Segmented, "segmented", "\"value\": \"12.5\", \"error\": \"Abort (segmentation not supported)\"", "125"},
    {Mode::Last_Segment, "lastsegment", "\"value\": \"12.5\", \"error\": \"Abort (segmentation not supported)\"", "125"},
    {Mode::Other_Object, "otherobject",
     "\"value\": \"12.5\", \"error\": \"no answer (ignored an answer about Analog Value 105 property 85)\"", "125"},
    {Mode::Other_Property, "otherproperty",
     "\"value\": \"12.5\", \"error\": \"no answer (ignored an answer about Analog Value 6 property 77)\"", "125"},
    {Mode::Two_Values, "twovalues", "\"value\": \"12.5\", \"error\": \"unusable answer: 2 values where one was asked\"",
     "125"},
    {Mode::Foreign_Network, "foreignnet",
     "\"value\": \"12.5\", \"error\": \"no answer (ignored an answer from network 7 mac 0x05 where no network was asked)\"", "125"},
    {Mode::Oversized, "oversized", "\"value\": \"12.5\", \"error\": \"unusable answer: an answer of", "125"},
    {Mode::Not_A_Number, "notanumber", "\"value\": \"12.5\", \"error\": \"the device sent no number (NaN)\"", "13"},
    {Mode::Forwarded, "forwarded", "\"value\": \"12.5\", \"error\": \"no answer\"", "125"},
};
constexpr int kRows = static_cast<int>(std::size(kCases));

// The device: answers every ReadProperty of Analog Value 1 to kRows as its row's case says.
class Hostile_Device {
 public:
  explicit Hostile_Device(platform::Udp_Socket socket) : socket_(std::move(socket)), thread_([this] { run(); }) {}
  ~Hostile_Device() {
    stop_ = true;
    thread_.join();
  }
  std::atomic<bool> hostile{false};
  std::atomic<int> aborts{0};  // Aborts the twin sent back

 private:
  void run() {
    while (!stop_) {
      std::optional<platform::Udp_Datagram> d = socket_.receive(50ms);
      if (!d) continue;
      const std::optional<Message> m = decode_message(d->bytes, d->from);
      if (!m) continue;
      if (m->apdu.type == Pdu_Type::Abort) ++aborts;
      if (m->apdu.type != Pdu_Type::Confirmed_Request || m->apdu.service != service::kReadProperty) continue;
      const std::optional<Property_Ref> ref = decode_read_property(m->apdu.service_data);
      if (!ref || ref->object.instance < 1 || ref->object.instance > kRows) continue;
      answer(*ref, m->apdu.invoke_id, kCases[ref->object.instance - 1].mode, d->from);
    }
  }

  void send(const Apdu& apdu, const Ip_Endpoint& to) { socket_.send_to(encode_message(apdu, std::nullopt), to); }
  static std::string ack(const Property_Ref& ref, const std::vector<Value>& values) {
    return encode_read_property_ack(ref, values);
  }

  void answer(const Property_Ref& ref, std::uint8_t id, Mode mode, const Ip_Endpoint& to) {
    const Value real = Value::of_real(12.5f);
    // The answer held back for another request's invoke id goes first, under that id.
    if (held_ && held_->first.object.instance != ref.object.instance) {
      send(complex_ack(id, service::kReadProperty, ack(held_->first, {Value::of_real(66.6f)})), to);
      held_.reset();
    }
    if (!hostile) return send(complex_ack(id, service::kReadProperty, ack(ref, {real})), to);
    const Value bad = Value::of_real(66.6f);
    switch (mode) {
      case Mode::Good:
        return send(complex_ack(id, service::kReadProperty, ack(ref, {Value::of_real(44.4f)})), to);
      case Mode::Other_Invoke_Id:
        held_ = {ref, id};
        return;
      case Mode::Segmented:
      case Mode::Last_Segment: {
        const std::string data = ack(ref, {bad});
        Apdu a = complex_ack(id, service::kReadProperty, data);
        a.segmented = true;
        a.more_follows = mode == Mode::Segmented;
        a.window_size = 1;
        return send(a, to);
      }
      case Mode::Other_Object: {
        Property_Ref other = ref;
        other.object.instance += 100;
        return send(complex_ack(id, service::kReadProperty, ack(other, {bad})), to);
      }
      case Mode::Other_Property: {
        Property_Ref other = ref;
        other.property = property::kObjectName;
        return send(complex_ack(id, service::kReadProperty, ack(other, {bad})), to);
      }
      case Mode::Two_Values: return send(complex_ack(id, service::kReadProperty, ack(ref, {bad, bad})), to);
      case Mode::Foreign_Network: {
        const std::string apdu = encode_apdu(complex_ack(id, service::kReadProperty, ack(ref, {bad})));
        Npdu npdu;
        npdu.source = Network_Address{7, std::string(1, '\x05')};
        socket_.send_to(encode_bvlc(Bvlc_Function::Original_Unicast, encode_npdu(npdu, apdu)), to);
        return;
      }
      case Mode::Oversized:
        return send(complex_ack(id, service::kReadProperty, ack(ref, {Value::of_octets(std::string(1500, 'B'))})), to);
      case Mode::Not_A_Number:
        return send(complex_ack(id, service::kReadProperty, ack(ref, {Value::of_real(std::nanf(""))})), to);
      case Mode::Forwarded: {
        // BVLC Forwarded-NPDU (0x04): length, the original source's address and port, the NPDU.
        const std::string npdu = encode_message(complex_ack(id, service::kReadProperty, ack(ref, {bad})), std::nullopt).substr(4);
        const Result<platform::Udp_Peer> self = socket_.local_peer();
        std::string frame("\x81\x04", 2);
        const std::size_t length = 10 + npdu.size();
        frame += {static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
        for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>(self->address >> shift);
        frame += {static_cast<char>(self->port >> 8), static_cast<char>(self->port & 0xFF)};
        socket_.send_to(frame + npdu, to);
        return;
      }
    }
  }

  platform::Udp_Socket socket_;
  std::atomic<bool> stop_{false};
  std::optional<std::pair<Property_Ref, std::uint8_t>> held_;
  std::thread thread_;
};

class TwinHostileDevice : public TwinSnmp {
 protected:
  void SetUp() override {
    TwinSnmp::SetUp();
    if (IsSkipped()) return;
    bacnet_port = std::to_string(20000 + rd() % 20000);
    device = random_loopback(rd);
    write_bacnet_project();
    compile(project.path());
  }

  void write_bacnet_project() {
    test::write_file(project.path() / "ParGen.xml",
                     "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_Port>" + bacnet_port +
                         "</BACnet_Master_Port><BACnet_Master_Dev_Instance>4711</BACnet_Master_Dev_Instance>"
                         "<BACnet_Master_TimeOut_Polling>400</BACnet_Master_TimeOut_Polling>"
                         "<SNMP_MapType>0</SNMP_MapType><SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
    std::string reads, snmp;
    for (int n = 1; n <= kRows; ++n) {
      const bool nan_row = kCases[n - 1].mode == Mode::Not_A_Number;
      const std::string position = std::to_string(100 + 4 * n);
      reads += "<row Enable='Y' IP_Address_Slave_ID='" + device + "' Object_Type='Analog Value' Instance='" +
               std::to_string(n) + "' Property='Present Value (85)' NumByte='" + (nan_row ? "4" : "2") +
               "' Enable_Destination='N' PollTime='200' MaxError='0' Position='" + position +
               "' StartBit='0' ConvertFrom='" + (nan_row ? "None" : "(Float to Int) * 10") + "' Mnemonic=''/>";
      snmp += "<row Enable='Y' Community_Name='public' Type='Int' On_Change='N' On_Command='N' On_Timer='N' Time='' "
              "Position='" + position + "' Bit='0' NumBits='" + (nan_row ? "32" : "16") + "' Description='" +
              kCases[n - 1].name + "' IP_Address='0.0.0.0' Conversion='" + (nan_row ? "Float" : "None") +
              "' Mnemonic=''/>";
    }
    test::write_file(project.path() / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>" + reads + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
    test::write_file(project.path() / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read>" + snmp + "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  }

  std::string snmp_value(int row) { return get(v2c("public"), std::string("GATEWAY::") + kCases[row].name + ".0").out; }

  // The last status line's entry of read row n (from 1).
  std::string row_status(int n) const {
    const std::string key = "{\"table\": \"Read\", \"row\": " + std::to_string(n) + ",";
    const std::size_t at = twin_output.rfind(key);
    if (at == std::string::npos) return {};
    return twin_output.substr(at, twin_output.find('}', at) - at + 1);
  }

  std::string bacnet_port, device;
};

TEST_F(TwinHostileDevice, OnlyTheAnswerAskedForFillsARow) {
  Result<platform::Udp_Socket> socket = platform::Udp_Socket::bind(device, static_cast<std::uint16_t>(std::stoi(bacnet_port)));
  ASSERT_TRUE(socket) << socket.error();
  Hostile_Device responder(std::move(*socket));
  start_twin();
  for (int n = 0; n < kRows; ++n) {
    const std::string good = kCases[n].mode == Mode::Not_A_Number ? "13\n" : "125\n";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (snmp_value(n) != good && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(100ms);
    ASSERT_EQ(snmp_value(n), good) << kCases[n].name;
  }

  responder.hostile = true;
  // Long enough for every row to meet its hostile answer several times.
  twin->wait_for(3s, collect(twin_output));
  for (int n = 0; n < kRows; ++n) {
    const Case& c = kCases[n];
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!contains(row_status(n + 1), c.status) && std::chrono::steady_clock::now() < deadline)
      twin->wait_for(100ms, collect(twin_output));
    EXPECT_TRUE(contains(row_status(n + 1), c.status)) << c.name << ": " << row_status(n + 1);
    EXPECT_EQ(contains(row_status(n + 1), "\"failing\": true"), c.mode != Mode::Good) << c.name;
    EXPECT_EQ(snmp_value(n), std::string(c.snmp) + "\n") << c.name;
  }
  EXPECT_GT(responder.aborts.load(), 0) << "a segmented answer is stopped with an Abort";
  EXPECT_FALSE(contains(twin_output, "\"value\": \"66.6\"")) << "no hostile value ever reached a row";

  // The objects answer together and a walk passes every row.
  std::vector<std::string> all = v2c("public");
  for (const Case& c : kCases) all.push_back(std::string("GATEWAY::") + c.name + ".0");
  const auto together = tool("snmpget", all);
  EXPECT_EQ(together.exit_code, 0) << together.out << together.err;
  const auto walk = tool("snmpwalk", {"-v2c", "-c", "public", agent(), "GATEWAY::velmora"}, "-Oqs");
  EXPECT_EQ(walk.exit_code, 0) << walk.err;
  EXPECT_TRUE(contains(walk.out, "notanumber.0 13\n")) << walk.out;
  EXPECT_TRUE(contains(walk.out, "hellostring.0")) << "the walk goes on past the rows\n" << walk.out;
}

}  // namespace
}  // namespace mosaicor
