/*
 * Checks the strict dotted IPv4 parser and printer, and the order in which the PC's firmware host
 * address is picked: a non-empty given address first, then FirmwareHostAddress from the settings
 * file, then the address found automatically.
 */
#include "core/server/firmware_host.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace vyn {
namespace {

TEST(FirmwareHostTest, DottedAddresses) {
  EXPECT_EQ(ParseIpv4("192.168.1.20"), (Ipv4Address{192, 168, 1, 20}));
  EXPECT_EQ(ParseIpv4("0.0.0.0"), (Ipv4Address{0, 0, 0, 0}));
  EXPECT_EQ(ParseIpv4("255.255.255.255"), (Ipv4Address{255, 255, 255, 255}));
  // Each text breaks one rule: too few or too many parts, a trailing dot, a part over 255,
  // surrounding blanks, an empty part, a four-digit part, letters, a sign, or a host name.
  for (const char* bad : {"", "192.168.1", "192.168.1.20.", "192.168.1.256", "1.2.3.4 ", " 1.2.3.4",
                          "1..2.3", "1.2.3.0004", "a.b.c.d", "1.2.3.-4", "host.example.com"}) {
    EXPECT_EQ(ParseIpv4(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(Ipv4Text({10, 0, 0, 7}), "10.0.0.7");
}

TEST(FirmwareHostTest, TheGivenAddressThenTheSettingThenTheAutomaticOne) {
  testing::TempFolder folder;
  const VynIni none(folder.File("missing.ini"));
  const VynIni with_setting(
      folder.Write("Values.ini", "[Server]\r\nFirmwareHostAddress=10.1.2.3\r\n"));
  const VynIni bad_setting(folder.Write("bad.ini", "[Server]\r\nFirmwareHostAddress=pc.lan\r\n"));
  auto automatic = [] { return std::optional<std::string>("192.0.2.2"); };
  auto no_network = [] { return std::optional<std::string>(); };

  EXPECT_EQ(ChooseFirmwareHostAddress("172.16.0.9", with_setting, automatic).address, "172.16.0.9");
  EXPECT_EQ(ChooseFirmwareHostAddress("", with_setting, automatic).address, "10.1.2.3");
  EXPECT_EQ(ChooseFirmwareHostAddress("", none, automatic).address, "192.0.2.2");

  // A setting that is present but not IPv4 stops the choice with a problem instead of falling back
  // to the automatic address, which would have been available here.
  const HostAddressChoice from_bad_setting = ChooseFirmwareHostAddress("", bad_setting, automatic);
  EXPECT_EQ(from_bad_setting.address, "");
  EXPECT_EQ(from_bad_setting.problem,
            "FirmwareHostAddress of the settings file (pc.lan) is not an IPv4 address");
  EXPECT_NE(ChooseFirmwareHostAddress("", none, no_network).problem, "");
  EXPECT_EQ(ChooseFirmwareHostAddress("", none, no_network).address, "");
}

}  // namespace
}  // namespace vyn
