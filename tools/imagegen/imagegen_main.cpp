// kalvex_imagegen OUTDIR [PREVIEWDIR]: writes temp.kvx, thermo.kvx, batt.kvx
// and kalvex.icn into OUTDIR; with PREVIEWDIR also main_screen.pbm and
// about_window.pbm, the pictures at their places on the screen.
#include <cstdio>
#include <string>

#include "tools/imagegen/image_record_writer.h"
#include "tools/imagegen/pcx_encoder.h"
#include "tools/imagegen/screen_preview.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "kalvex_imagegen: cannot write %s\n", path.c_str());
    return false;
  }
  // The write and the close are both checked, since buffered bytes can fail only when fclose
  // flushes them.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) std::fprintf(stderr, "kalvex_imagegen: cannot write %s\n", path.c_str());
  return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
  // The exit code is 2 for wrong arguments, 1 when any file could not be written, and 0 otherwise.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: kalvex_imagegen OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  const std::string out = argv[1];
  const PictureSet pictures = DrawAllPictures();
  // The title and thermometer are written as PCX, the battery and icon as raw image records.
  // Because ok sits right of &&, every file is still attempted after a failure.
  bool ok = WriteFile(out + "/temp.kvx", EncodePcx(pictures.title));
  ok = WriteFile(out + "/thermo.kvx", EncodePcx(pictures.thermometer)) && ok;
  ok = WriteFile(out + "/batt.kvx", EncodeImageRecord(pictures.battery)) && ok;
  ok = WriteFile(out + "/kalvex.icn", EncodeImageRecord(pictures.icon)) && ok;
  // The previews are only written when a second folder is given.
  if (argc == 3) {
    const std::string previews = argv[2];
    ok = WriteFile(previews + "/main_screen.pbm", EncodePbm(MainScreenPreview(pictures))) && ok;
    ok = WriteFile(previews + "/about_window.pbm", EncodePbm(AboutWindowPreview(pictures))) && ok;
  }
  return ok ? 0 : 1;
}
