// Writes the committed fuzz corpus with our own writers:
//   fuzz_make_corpus tests/fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chunkwriter/ChunkWriter.h"
#include "core/CompressedBlock.h"
#include "packwriter/PackWriter.h"
#include "soundwriter/SoundWriter.h"

namespace makecorpus {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

void Save(const std::filesystem::path& dir, const std::string& name,
          const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Text(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "entry " + std::to_string(i % 7) + " value\n";
    }
    return Bytes(text);
}

}  // namespace makecorpus

int main(int argc, char** argv) {
    namespace m = makecorpus;
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];

    const std::filesystem::path console = root / "Console";
    m::Save(console, "tokens.txt", m::Bytes("echo \"a b\" c\\ d \"\" e\\tf\n"));
    m::Save(console, "script.txt",
            m::Bytes("say hello\r\n# comment\r\n\r\nset x \"1 2\"\rsay\\n\nbatch none.cfg\n"
                     "cp_warn\nunknown\ncp_nowarn\nrem a \"b\nbatch\n"));
    m::Save(console, "percent.txt", m::Bytes("say 100%% %s %n %x\n"));

    const std::filesystem::path blocks = root / "CompressedBlock";
    const std::vector<uint8_t> text = m::Text(20);
    m::Save(blocks, "lzo.bin", CompressedBlock::Encode(text.data(), text.size(), false));
    m::Save(blocks, "stored.bin", CompressedBlock::Encode(text.data(), 40, true));

    const std::filesystem::path wav = root / "WavReader";
    const auto tone = soundwriter::MakeTone(8000, 16, 1, 20);
    m::Save(wav, "mono16.wav", soundwriter::BuildWav(tone, 8000, 16, 1));
    m::Save(wav, "stereo8.wav",
            soundwriter::BuildWav(soundwriter::MakeTone(8000, 8, 2, 20), 8000, 8, 2));
    auto truncated = soundwriter::BuildWav(tone, 8000, 16, 1);
    truncated.resize(truncated.size() / 2);
    m::Save(wav, "truncated.wav", truncated);
    m::Save(wav, "silence.mp3", soundwriter::BuildSilentMp3(3));

    const std::filesystem::path bank = root / "BankIndex";
    m::Save(bank, "index.idx",
            m::Bytes(std::string("\x00\x01\x00\x00", 4) +
                     "a 0 100 22050 16\nb 100 50 11025 8\nc 150 1000 22050 16\n"
                     "d 10 10 0 16\ne -5 10 22050 16\nshort 1 2\n"));

    const std::filesystem::path packs = root / "PackFile";
    for (uint32_t version : {0u, 1u, 2u}) {
        PackWriter writer(version);
        writer.SetRaw(version == 0);
        writer.AddFile("Readme.TXT", m::Text(6));
        writer.AddFile("b.dat", m::Bytes("bee"));
        m::Save(packs, "v" + std::to_string(version) + ".pak", writer.Build("fuzz.pak"));
    }

    const std::filesystem::path chunks = root / "ChunkFile";
    ChunkWriter writer(1, 0);
    writer.AddChunk("mesh", 1, 2, {4, 0, 0, 0, 0, 0, 0x80, 0x3F, 'n', 'a', 'm', 'e', 0});
    writer.AddChunk("exactly16chars!!", 2, 0, m::Bytes("x\r\ny\n"));
    m::Save(chunks, "chunks.bin", writer.Build());
    m::Save(chunks, "lines.txt", m::Bytes("first \"quoted words\" x\r\n#skip\r\n\r\nlast"));
    return 0;
}
