// soundgen: synthesises the game's sounds as Ogg Vorbis files.
//   soundgen OUT_DIR [NAME...]   writes OUT_DIR/NAME.ogg for the named sounds (all of them when none is named)
//   soundgen --list              prints the names, one a line
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "OggWriter.h"
#include "SoundBank.h"

using namespace cakery::soundgen;

namespace {

int Usage() {
  std::cerr << "usage: soundgen OUT_DIR [NAME...] | soundgen --list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  if (args[0] == "--list") {
    for (const SoundRecipe& r : SoundRecipes()) std::cout << r.name << "\n";
    return 0;
  }
  std::vector<const SoundRecipe*> wanted;
  for (size_t i = 1; i < args.size(); ++i) {
    const SoundRecipe* r = FindRecipe(args[i]);
    if (!r) {
      std::cerr << "soundgen: no sound named \"" << args[i] << "\"\n";
      return 2;
    }
    wanted.push_back(r);
  }
  if (wanted.empty())
    for (const SoundRecipe& r : SoundRecipes()) wanted.push_back(&r);

  std::filesystem::path dir = args[0];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "soundgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  for (const SoundRecipe* r : wanted) {
    std::string error;
    const std::string name = r->name;
    if (!WriteOgg(dir / (name + ".ogg"), Synthesize(*r), EncodeQuality(*r), StreamSerial(*r), error)) {
      std::cerr << "soundgen: " << error << "\n";
      return 1;
    }
    // An older build's WAV of the same sound would be found before it.
    std::filesystem::remove(dir / (name + ".wav"), ec);
  }
  return 0;
}
