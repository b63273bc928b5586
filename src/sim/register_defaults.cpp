#include "sim/register_defaults.h"

#include <utility>

namespace kestra::sim {

namespace {

// address, initial value; every address not listed starts at 0.
constexpr std::pair<int, std::uint16_t> kDefaults[] = {
    {0x00, 0x0400},  // label length
    {0x02, 0x0960},  // mark search distance
    {0x03, 0x0340},  // print head width
    {0x04, 0x0050},  // print buffer width
    {0x05, 0x00E4},  // head to sensor (T)
    {0x06, 0x00E4},  // head to sensor (F)
    {0x07, 0x00CC},  // head to tear-off edge
    {0x08, 0x00CC},  // head to peel-off edge
    {0x09, 0x00CC},  // head to cutter
    {0x0E, 0x0050},  // print head resolution
    {0x0F, 0x0048},  // print speed
    {0x10, 0x0048},  // feed speed
    {0x11, 0x0048},  // back-feed speed
    {0x12, 0x0100},  // print density
    {0x13, 0x007F},  // mark threshold
    {0x14, 0x007F},  // paper-out threshold
    {0x15, 0x007F},  // media presence threshold
    {0x16, 0x007F},  // ribbon threshold
    {0x18, 0x0100},  // tear-off adjustment
    {0x19, 0x0100},  // peel-off adjustment
    {0x1A, 0x0100},  // cut adjustment
    {0x1D, 0x0070},  // system set 1
    {0x1E, 0x008C},  // system set 2
    {0x1F, 0x0018},  // system set 3
    {0x22, 0x0020},  // system buffer
    {0x23, 0x0044},  // motor acceleration start speed
    {0x24, 0x0048},  // motor acceleration end speed
    {0x25, 0x0040},  // motor acceleration steps
    {0x26, 0x012C},  // minimum strobe
    {0x27, 0x01F4},  // maximum strobe
    {0x28, 0x4C47},  // speed limits
    {0x30, 0x0008},  // system set 4
    {0x31, 0x0089},  // system set 5
    {0x33, 0x0060},  // special functions
    {0x34, 0x0100},  // continuous media (T) threshold
    {0x35, 0x0100},  // continuous media (F) threshold
    {0x36, 0x0100},  // marked media (T) threshold
    {0x37, 0x0100},  // marked media (F) threshold
    {0x38, 0x0100},  // marked media (T) label height
    {0x39, 0x0100},  // marked media (F) label height
    {0x3A, 0x0100},  // marked media (F) gap
    {0x3B, 0x0100},  // marked media (T) gap
    {0x3C, 0x0008},  // character set
    {0x3D, 0x0001},  // keyboard character set
    {0x40, 0x0001},  // USB device information
    {0x41, 0x0032},  // presence sensor decision threshold
    {0x42, 0x0014},  // ribbon sensor decision threshold
    {0x45, 0x0002},  // printer type
    {0x46, 0x005E},  // label command prefix '^'
    {0x47, 0x002C},  // label command separator ','
    {0x48, 0x007E},  // control command prefix '~'
    {0x4E, 0x0045},  // extended flash name 'E'
    {0x4F, 0x0052},  // extended RAM name 'R'
    {0x56, 0x0028},  // new calibration threshold
    {0x57, 0x0010},  // automatic calibration start condition
    {0x79, 0x0041},  // erase head hold temperature
    {0x7A, 0x0064},  // erase head working temperature
    {0x7B, 0x0258},  // erase head PWM period
    {0x7C, 0x00C8},  // PWM duty cycle while holding
    {0x7D, 0x00FA},  // PWM duty cycle while heating
};

}  // namespace

ConfigWords DefaultConfigWords() {
  ConfigWords words{};
  for (const auto& [address, value] : kDefaults) words[address] = value;
  return words;
}

}  // namespace kestra::sim
