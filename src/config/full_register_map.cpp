#include "config/full_register_map.h"

namespace kestra::config {

const RegisterMap& FullRegisterMap() {
  static const RegisterMap map{};
  return map;
}

RegisterEngine FullEngine(Settings& settings) {
  return RegisterEngine(FullRegisterMap(), settings, FullConfigWords(), BaudList56000());
}

std::array<std::uint16_t, kWordCount> FullMapDefaultWords() {
  return {};
}

}  // namespace kestra::config
