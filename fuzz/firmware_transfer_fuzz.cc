// The firmware update's outside inputs: the HEX file the user picks and the datagrams that
// arrive on the transfer's port. The input is a HEX file (its length in the first two bytes),
// then datagrams, each after its length byte. Properties: the reader accepts only whole files of
// good records ending with the end-of-file record; the transfer sends the file's records in
// order and whole, in blocks numbered one after the other, sends a packet again only unchanged,
// and ends only after the whole file went.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/server/firmware_transfer.h"
#include "core/server/hex_file.h"
#include "fuzz_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vyn::FirmwareServer;

void CheckFile(const vyn::HexFileCheck& check, std::string_view content) {
  FUZZ_CHECK(check.file.size == content.size());
  if (!check.ok()) {
    FUZZ_CHECK(check.file.records.empty());
    FUZZ_CHECK(!check.problem->reason.empty());
    return;
  }
  const auto& records = check.file.records;
  FUZZ_CHECK(!records.empty() && records.size() <= vyn::kMaxHexLines);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Bytes& r = records[i];
    FUZZ_CHECK(r.size() >= 5 && r.size() == std::size_t{r[0]} + 5);
    unsigned sum = 0;
    for (const std::uint8_t b : r) sum += b;
    FUZZ_CHECK((sum & 0xFF) == 0);
    FUZZ_CHECK(r[3] <= 5);
    FUZZ_CHECK((r[3] == vyn::kHexEndOfFileRecord) == (i + 1 == records.size()));
  }
}

// What the transfer must have sent, packet by packet.
class TransferModel {
 public:
  explicit TransferModel(const std::vector<Bytes>& records) : records_(records) {}

  void Sent(const Bytes& datagram, const std::optional<Bytes>& answer,
            const FirmwareServer& server) {
    const bool text = datagram.size() >= 2 && datagram[0] == 'I' && datagram[1] == 'D';
    if (!text && datagram.size() >= 2 && datagram[0] == 0 && datagram[1] == 1) {
      FUZZ_CHECK(answer && answer->size() >= 9 && (*answer)[1] == 6);
      fresh_ = true;
      next_ = 0;
      return;
    }
    if (text) {
      if (answer) {
        // The answer starts with the message's identifier part.
        const std::string message(
            datagram.begin(), datagram.begin() + static_cast<long>(std::min<std::size_t>(
                                                     datagram.size(), vyn::kMaxFirmwareDatagram)));
        const std::string identifier =
            message.substr(0, message.find_first_of(std::string(";\0", 2)));
        FUZZ_CHECK(std::string(answer->begin(), answer->end()).starts_with(identifier));
      } else {
        FUZZ_CHECK(server.finished() && server.whole_file_read());
      }
      return;
    }
    if (!answer || answer->empty()) return;
    const Bytes& packet = *answer;
    FUZZ_CHECK(packet.size() >= 5 && packet[0] == 0 && packet[1] == 3 && packet.back() == 0);
    const auto block = static_cast<std::uint16_t>(packet[2] << 8 | packet[3]);
    FUZZ_CHECK(block == server.current_block());
    if (packet == last_ && !fresh_) return;  // sent again, unchanged
    FUZZ_CHECK(block == (fresh_ ? 1 : static_cast<std::uint16_t>(last_block_ + 1)));
    std::size_t at = 4, count = 0;
    while (packet[at] != 0) {
      const std::size_t n = packet[at];
      FUZZ_CHECK(next_ < records_.size());
      FUZZ_CHECK(at + 1 + n < packet.size());
      FUZZ_CHECK(Bytes(packet.begin() + static_cast<long>(at) + 1,
                       packet.begin() + static_cast<long>(at + 1 + n)) == records_[next_]);
      ++next_;
      ++count;
      at += 1 + n;
    }
    FUZZ_CHECK(at + 1 == packet.size());
    FUZZ_CHECK(count <= vyn::kRecordsPerPacket);
    FUZZ_CHECK(count == std::min(vyn::kRecordsPerPacket, records_.size() - (next_ - count)));
    FUZZ_CHECK(server.whole_file_read() == (next_ == records_.size()));
    fresh_ = false;
    last_ = packet;
    last_block_ = block;
  }

 private:
  const std::vector<Bytes>& records_;
  bool fresh_ = true;
  std::size_t next_ = 0;
  Bytes last_;
  std::uint16_t last_block_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t hex_size = std::min<std::size_t>(size - 2, data[0] << 8 | data[1]);
  const std::string_view content(reinterpret_cast<const char*>(data + 2), hex_size);
  const vyn::HexFileCheck check = vyn::ParseHexFile(content);
  CheckFile(check, content);

  // A file of its own when the input's is no HEX file, so the datagrams always meet a transfer.
  std::vector<Bytes> records = check.file.records;
  if (records.empty()) {
    for (int i = 0; i < 90; ++i) {
      records.push_back({1, 0, static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(i),
                         static_cast<std::uint8_t>(-(1 + 2 * i))});
    }
    records.push_back({0, 0, 0, 1, 0xFF});
  }
  FirmwareServer server(records, check.file.size, {10, 0, 0, 1}, vyn::kFirmwarePort);
  TransferModel model(records);
  std::size_t at = 2 + hex_size;
  while (at < size && !server.finished()) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    const Bytes datagram(data + at + 1, data + at + 1 + length);
    at += 1 + length;
    const std::optional<Bytes> answer = server.Handle(datagram);
    model.Sent(datagram, answer, server);
  }
  return 0;
}
