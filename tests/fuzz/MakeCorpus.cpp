// Writes the committed fuzz corpus with our own writers:
//   fuzz_make_corpus tests/fuzz/corpus
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "chunkwriter/ChunkWriter.h"
#include "core/files/AssetFile.h"
#include "core/files/CompressedBlock.h"
#include "core/files/PackFile.h"
#include "ddstool/DdsTool.h"
#include "fatwriter/FatWriter.h"
#include "meshchunkwriter/MeshChunkWriter.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "meshchunkwriter/MeshItemWriter.h"
#include "meshchunkwriter/PortalChunkWriter.h"
#include "packwriter/PackWriter.h"
#include "soundwriter/SoundWriter.h"
#include "surfacewriter/SurfaceWriter.h"
#include "ubrwriter/UberEntryWriter.h"
#include "worldwriter/WorldWriter.h"

namespace makecorpus {

// Builds seed inputs in memory and saves each into the corpus folder named after the fuzz target
// that reads it. If a sample content folder is given, its loose files and the entries of its
// start-up pack are matched to targets by name, cut to size and thinned to the smallest ones. The
// hand-made inputs, well-formed and malformed, are written on every run that gets past the
// argument check. Files already in the corpus are replaced when the name is the same and otherwise
// left alone.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Creates missing parent folders too, so callers can name a target's folder without preparing it.
// Truncation makes a later save under the same folder and name win.
void Save(const std::filesystem::path& dir, const std::string& name,
          const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The number repeats every seven lines, which gives the text long repeats to compress. A line is
// 14 bytes, so 20 lines make 280.
std::vector<uint8_t> Text(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "entry " + std::to_string(i % 7) + " value\n";
    }
    return Bytes(text);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char above 127 can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The length test must come first: for a text shorter than the ending the subtraction would
    // wrap round.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The fuzz targets that read a content file of this name.
std::vector<std::string> TargetsOf(const std::string& name) {
    const std::string lower = Lower(name);
    // Without a dot, rfind gives npos and adding 1 wraps to 0, so the whole name counts as the
    // extension: "a.b.msh" gives "msh", "readme" gives "readme".
    const std::string extension = lower.substr(lower.rfind('.') + 1);
    // The rules on whole names come before the table because they are narrower. "my_keymap.lst"
    // would otherwise match the "lst" row and reach Console alone.
    if (EndsWith(lower, "_keymap.lst")) {
        return {"KeyMapFile", "Console"};
    }
    if (EndsWith(lower, "_options.lst")) {
        return {"OptionsFile", "Console"};
    }
    // Both the prefix and the extension must match; any other ".str" file falls through to the
    // table and seeds StringTable only.
    if (lower.rfind("missions_", 0) == 0 && extension == "str") {
        return {"StringTable", "MissionScript"};
    }
    // The prefix alone decides here, so "credits.str" goes to Credits and not to StringTable.
    if (lower.rfind("credits", 0) == 0) {
        return {"Credits"};
    }
    struct Row {
        const char* extension;
        std::vector<std::string> targets;
    };
    // Extensions are in lower case because they are compared with the lowered name. The target
    // names become folder names under the corpus root, so they must be spelled as the targets'
    // folders are.
    static const Row kRows[] = {
        {"msh", {"Msh", "VertexPool", "MeshBsp", "MeshItemTree", "PortalSystem"}},
        {"ubr", {"Ubr", "AnimationPack"}},
        {"anm", {"AnimationFile"}},
        {"adb", {"ChunkFile"}},
        {"mpo", {"MapContents", "ChunkFile"}},
        {"ui", {"UIMarkup"}},
        {"inc", {"UIMarkup"}},
        {"str", {"StringTable"}},
        {"lst", {"Console"}},
        {"dds", {"DdsHeader"}},
        {"wav", {"WavReader"}},
        {"idx", {"BankIndex"}},
        {"water", {"WaterMap"}},
        {"zpl", {"ZipLine"}},
        {"srf", {"Surface"}},
        {"fat", {"FlatFile"}},
        {"crp", {"Crep"}},
        {"ref", {"Ref"}},
        {"ini", {"IniFile"}},
    };
    for (const Row& row : kRows) {
        if (extension == row.extension) {
            return row.targets;
        }
    }
    // An unknown kind gives an empty list, and TakeSample's loop over it then stores nothing.
    return {};
}

// A file of the sample content as corpus input: at most the first
// kSampleBytes bytes (the fuzzer reads no more of an input), under a name
// that says where it came from.
constexpr size_t kSampleBytes = 8192;
// Per target, at most this many sample files (the smallest first): the
// fuzzing grows the rest.
constexpr size_t kSamplesPerTarget = 24;

// Only collects into byTarget; the limit per target and the saving come later, when all candidates
// are known. The bytes are taken by value because the cut below changes them.
void TakeSample(
    std::map<std::string, std::vector<std::pair<std::string, std::vector<uint8_t>>>>& byTarget,
    const std::string& name, std::vector<uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    if (bytes.size() > kSampleBytes) {
        // The cut comes before the database step, so the chunk search there also sees at most the
        // first 8192 bytes.
        bytes.resize(kSampleBytes);
    }
    for (const std::string& target : TargetsOf(name)) {
        // Each target gets its own copy, since one file can seed several: an ".mpo" file goes to
        // both MapContents and ChunkFile.
        byTarget[target].emplace_back("sample_" + Lower(name), bytes);
    }
    // A compiled database's record chunk alone, as the index reads it.
    if (EndsWith(Lower(name), ".adb")) {
        AssetFile file(InternName(name.c_str()), std::vector<uint8_t>(bytes), true);
        uint8_t major = 0;
        uint8_t minor = 0;
        // Without this chunk the file still seeds ChunkFile through the table, but adds nothing to
        // Database.
        if (file.FindChunk("asciidatabase", major, minor)) {
            // The search leaves the reader on the chunk it found, so the range from the cursor
            // over the bytes left is taken without the container around it.
            const ByteReader& reader = file.Reader();
            byTarget["Database"].emplace_back(
                "sample_" + Lower(name),
                std::vector<uint8_t>(reader.GetCursor(),
                                     reader.GetCursor() + reader.GetBytesLeft()));
        }
    }
}

// Installed as the pack reader's fatal handler, it drops the message and returns instead of ending
// the program itself. It is not taken out again after the pack has been read.
void IgnoreFatal(const std::string&) {}

// The sample content's files, loose and in its start-up pack, each into the
// corpora of the targets that read its kind; and a pack of its smallest
// entries.
void TakeSampleContent(const std::filesystem::path& root, const std::filesystem::path& sample) {
    // Keyed by target name, which is also the folder the samples are saved in.
    std::map<std::string, std::vector<std::pair<std::string, std::vector<uint8_t>>>> byTarget;
    // Holds the pack's entries by value, because they are gone through twice: once as samples and
    // once for the small pack.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> packed;
    for (const auto& entry : std::filesystem::directory_iterator(sample)) {
        // Subfolders are skipped, not walked.
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        // The match is exact, including case. The pack itself does not become a sample; its
        // entries do.
        if (name == "startup.pak") {
            PackFile::SetFatalHandler(&IgnoreFatal);
            FILE* file = std::fopen(entry.path().c_str(), "rb");
            if (file == nullptr) {
                continue;
            }
            PackFile::EntryMap entries;
            PackFile pack(file, "startup.pak", entry.path().string(), entries);
            for (const auto& [entryName, packEntry] : entries) {
                // Each entry is read into memory here, while the pack and its entry map are still
                // in scope.
                packed.emplace_back(entryName.c_str(), packEntry.Read(entryName));
            }
            continue;
        }
        TakeSample(byTarget, name, std::move(bytes));
    }
    // Smallest first is what lets the loop that fills the small pack stop at the first entry that
    // does not fit.
    std::sort(packed.begin(), packed.end(),
              [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    for (const auto& [name, bytes] : packed) {
        TakeSample(byTarget, name, bytes);
    }
    // A pack of the sample's smallest entries, as the program opens one.
    PackWriter writer(2);
    size_t taken = 0;
    for (const auto& [name, bytes] : packed) {
        // Half of 8192 leaves 4096 bytes for contents and the rest for the pack's own tables. With
        // entries of 1000, 1500 and 2000 bytes the first two go in, and the third would make 4500,
        // so filling ends.
        if (taken + bytes.size() > kSampleBytes / 2) {
            break;
        }
        writer.AddFile(name, bytes);
        taken += bytes.size();
    }
    // Written even when no start-up pack was found, in which case no file has been added to the
    // writer.
    Save(root / "PackFile", "sample_startup_small.pak", writer.Build("startup.pak"));
    for (auto& [target, files] : byTarget) {
        // The stable sort keeps files of equal size in the order they were collected, loose files
        // before packed ones. That order decides which of them stay under the limit of 24.
        std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return a.second.size() < b.second.size();
        });
        for (size_t i = 0; i < files.size() && i < kSamplesPerTarget; ++i) {
            Save(root / target, files[i].first, files[i].second);
        }
        std::printf("%s: %zu sample files\n", target.c_str(),
                    std::min(files.size(), kSamplesPerTarget));
    }
}

}  // namespace makecorpus

int main(int argc, char** argv) {
    namespace m = makecorpus;
    // The sample folder is optional; any other number of arguments prints the usage and returns 2.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_corpus <corpus folder> [<sample content folder>]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Samples carry a "sample_" prefix, which keeps them from overwriting the hand-made inputs
    // written below.
    if (argc == 3) {
        m::TakeSampleContent(root, argv[2]);
    }

    // What the program writes and reads of its own INI files.
    const std::filesystem::path ini = root / "IniFile";
    // Has CRLF line ends, a heading with a capital and spaces round one equals sign. It holds
    // video/width and user/lastserver, so the IniFile target finds a value to compare and an entry
    // to replace.
    m::Save(ini, "machine.ini",
            m::Bytes("[video]\r\nfullscreen=false\r\nwidth=1024\r\nheight=768\r\nshadows=none\r\n"
                     "gamma_brightness=1.2\r\n[Audio]\r\nmax3dsamples=16\r\n[user]\r\n"
                     "configuration = user\r\nlastserver=korvane-beta\r\nlanguage=en\r\n"));
    // Has LF line ends, a comment, an address with nothing before the colon and a quoted value.
    // There is no user section, so the target's write starts from a file that lacks it.
    m::Save(
        ini, "client.ini",
        m::Bytes("; the user's servers\n[network]\nlogin0=127.0.0.1:45000\nlogin1=:7000\n"
                 "connect_timeout_ms=100\n[offline]\nmap=sample\n[video]\nframecap=60\n"
                 "[crashreport]\nhost=mail.example.invalid\naddress=\"a@b.invalid\"\nport=2525\n"));
    // Malformed on purpose: an entry before any heading, an unclosed and an empty heading, an
    // empty key and an empty value. The key width appears twice, and -100 lies below the -3 that
    // the target's range check allows.
    m::Save(ini, "broken.ini",
            m::Bytes("no heading=1\n[open\n[]\n=value\nkey=\n[video]\nwidth=-100\nwidth=2\n"));

    const std::filesystem::path console = root / "Console";
    // On disk the backslashes are literal: one stands before a space and one before a t. The pair
    // of quotes is an empty word.
    m::Save(console, "tokens.txt", m::Bytes("echo \"a b\" c\\ d \"\" e\\tf\n"));
    // Mixes CRLF, LF and a bare CR as line ends, leaves one quote open, and calls batch both with
    // a file that does not exist and with no name at all.
    m::Save(console, "script.txt",
            m::Bytes("say hello\r\n# comment\r\n\r\nset x \"1 2\"\rsay\\n\nbatch none.cfg\n"
                     "cp_warn\nunknown\ncp_nowarn\nrem a \"b\nbatch\n"));
    // Sequences such as %s and %n would show up any place that used the text as a printf format.
    m::Save(console, "percent.txt", m::Bytes("say 100%% %s %n %x\n"));

    const std::filesystem::path blocks = root / "CompressedBlock";
    const std::vector<uint8_t> text = m::Text(20);
    m::Save(blocks, "lzo.bin", CompressedBlock::Encode(text.data(), text.size(), false));
    // Takes only the first 40 of the 280 bytes and flips the last argument, so both settings of
    // Encode have a seed.
    m::Save(blocks, "stored.bin", CompressedBlock::Encode(text.data(), 40, true));

    const std::filesystem::path wav = root / "WavReader";
    // Rate, bits and channels must be the same here and in BuildWav, or the header would not
    // describe the samples.
    const auto tone = soundwriter::MakeTone(8000, 16, 1, 20);
    m::Save(wav, "mono16.wav", soundwriter::BuildWav(tone, 8000, 16, 1));
    m::Save(wav, "stereo8.wav",
            soundwriter::BuildWav(soundwriter::MakeTone(8000, 8, 2, 20), 8000, 8, 2));
    auto truncated = soundwriter::BuildWav(tone, 8000, 16, 1);
    // Dropping the second half leaves the header announcing more sample data than follows.
    truncated.resize(truncated.size() / 2);
    m::Save(wav, "truncated.wav", truncated);
    // Data of another format, which the WAV reader has to cope with as well.
    m::Save(wav, "silence.mp3", soundwriter::BuildSilentMp3(3));

    const std::filesystem::path bank = root / "BankIndex";
    // The explicit length 4 is needed: the first byte is zero, and without a length the string
    // would end there and lose the whole prefix. Among the rows are a zero, a negative number and
    // one with too few fields.
    m::Save(bank, "index.idx",
            m::Bytes(std::string("\x00\x01\x00\x00", 4) +
                     "a 0 100 22050 16\nb 100 50 11025 8\nc 150 1000 22050 16\n"
                     "d 10 10 0 16\ne -5 10 22050 16\nshort 1 2\n"));

    const std::filesystem::path packs = root / "PackFile";
    // One pack per format version. Only version 0 is set to raw, before its files are added.
    for (uint32_t version : {0u, 1u, 2u}) {
        PackWriter writer(version);
        writer.SetRaw(version == 0);
        writer.AddFile("Readme.TXT", m::Text(6));
        writer.AddFile("b.dat", m::Bytes("bee"));
        m::Save(packs, "v" + std::to_string(version) + ".pak", writer.Build("fuzz.pak"));
    }

    const std::filesystem::path chunks = root / "ChunkFile";
    ChunkWriter writer(1, 0);
    // Laid out as the ChunkFile target reads it: a u32 of 4, then 00 00 80 3F, which is the float
    // 1.0 in little-endian order, then "name" with its closing zero. "mesh" is also the chunk that
    // target searches for.
    writer.AddChunk("mesh", 1, 2, {4, 0, 0, 0, 0, 0, 0x80, 0x3F, 'n', 'a', 'm', 'e', 0});
    // The name fills 16 characters exactly. The payload is 5 bytes, so after the target's u32 read
    // one byte is left, too few for a float.
    writer.AddChunk("exactly16chars!!", 2, 0, m::Bytes("x\r\ny\n"));
    m::Save(chunks, "chunks.bin", writer.Build());
    // Covers quoted words, a line starting with #, an empty line and a last line with no line end.
    m::Save(chunks, "lines.txt", m::Bytes("first \"quoted words\" x\r\n#skip\r\n\r\nlast"));

    // Texture archives: a u32 index length, the index, then the archive.
    const std::filesystem::path flats = root / "FlatFile";
    // A 4 by 4 texture in this format is a single block of 8 bytes.
    const std::vector<uint8_t> dds =
        ddstool::BuildDds(0x31545844, 4, 4, 1, std::vector<uint8_t>(8, 7));
    // The middle entry has no name, and the two after the first are not DDS data.
    const std::vector<fatwriter::FatEntry> entries{
        {"a.dds", dds}, {"", m::Bytes("xy")}, {"b.dds", m::Bytes("bee")}};
    std::vector<uint32_t> offsets;
    const std::vector<uint8_t> archive = fatwriter::BuildFlatFile(entries, &offsets);
    const std::vector<uint8_t> index = fatwriter::BuildIndex(entries, offsets);
    // A length of zero makes the FlatFile target save no index, so the archive is opened on its
    // own.
    std::vector<uint8_t> plain{0, 0, 0, 0};
    plain.insert(plain.end(), archive.begin(), archive.end());
    m::Save(flats, "table.bin", plain);
    // The length is little-endian and only its low two bytes are filled in, so the index must stay
    // below 65536 bytes: 300 would be written as 44, 1, 0, 0.
    std::vector<uint8_t> indexed{uint8_t(index.size()), uint8_t(index.size() >> 8), 0, 0};
    indexed.insert(indexed.end(), index.begin(), index.end());
    indexed.insert(indexed.end(), archive.begin(), archive.end());
    m::Save(flats, "indexed.bin", indexed);

    const std::filesystem::path ddsFiles = root / "DdsHeader";
    m::Save(ddsFiles, "dxt1.dds", dds);
    // The 48 bytes are 16-byte blocks: two for the 8 by 4 level and one for the 4 by 2 level below
    // it.
    m::Save(ddsFiles, "dxt5.dds",
            ddstool::BuildDds(0x35545844, 8, 4, 2, std::vector<uint8_t>(48, 0x5A)));
    m::Save(ddsFiles, "argb.dds", ddstool::BuildArgbDds(2, 2, std::vector<uint8_t>(16, 0x80)));
    // Six faces of one 8-byte block each make the 48 bytes.
    m::Save(ddsFiles, "cube.dds",
            ddstool::BuildDds(0x31545844, 4, 4, 1, std::vector<uint8_t>(48, 3), true));

    // Mesh chunks: a deform vertex pool and a collision description.
    {
        ChunkWriter pools;
        MeshChunkPayload vertices;
        vertices.Floats({1, 2, 3, 0, 0, 1, 0.5f, 0.5f}).U8(1).U8(2).F32(0.5f);
        MeshChunkWriter(pools).AddVertexPool(1, vertices.Take());
        m::Save(root / "VertexPool", "deform.msh", pools.Build());

        ChunkWriter crep;
        MeshChunkPayload p;
        // The count of 3 must match the primitives that follow: ball, ramp and frame. The number
        // after each name differs, and so does the layout of the fields behind it.
        p.Text("fuzz").U32(3);
        p.Text("ball").U32(0).Floats({0, 0, 0, 1, 1, 1}).Floats({0, 0, 0, 1});
        p.Text("ramp").U32(3).Floats({0, 0, 0, 1, 1, 1}).U32(1).Floats({0, 0, 0, 1, 1, 0});
        p.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0}).U32(0).U32(0).U32(0);
        p.Text("frame").U32(6).Floats({0, 0, 0, 1, 1, 1});
        // Ones fall on 0, 5, 10, 15 and 20, so the first 16 floats form a 4 by 4 identity matrix
        // and the remaining six are zero except the fifth.
        for (int i = 0; i < 22; ++i) {
            p.F32(i % 5 == 0 ? 1.0f : 0.0f);
        }
        p.U32(0).U32(0);
        MeshChunkWriter(crep).AddChunk("crep", std::move(p));
        m::Save(root / "Crep", "fuzz.crp", crep.Build());

        MeshFile msh;
        msh.name = "fuzz";
        // Added to the default flags. Each flag goes with data filled in below, so a change to one
        // needs a change to the other.
        msh.flags |= MeshFile::kSkeletons | MeshFile::kContours | MeshFile::kUserData;
        MeshFileMesh mesh;
        MeshFileSection section;
        // The indices must stay below vertexCount, which in turn must match the three vertices
        // appended.
        section.indices = {0, 1, 2};
        section.vertexCount = 3;
        for (int i = 0; i < 3; ++i) {
            AppendVertex(section.vertices, 4, {float(i), 1, 2});
        }
        // Parts are moved in from the inside out; section and mesh hold nothing usable afterwards.
        mesh.sections.push_back(std::move(section));
        msh.meshes.push_back(std::move(mesh));
        msh.contours = {{{0, 0, 0}, {1, 0, 0}}};
        msh.userData = {1, 2, 3};
        MeshFileSkeleton body;
        body.name = "body";
        // The second value is the parent's position in this list: root has none and uses -1, hand
        // hangs from bone 0.
        body.bones = {{"root", -1}, {"hand", 0}};
        body.skins = {{"mesh_lod1", 1}};
        msh.skeletons = {body};
        m::Save(root / "Msh", "fuzz.msh", BuildMeshFile(msh));

        m::Save(root / "Ref", "pose.ref",
                BuildReferencePoseFile("pose", 2, {1, 2, 3, 4}, {-1, -2, -3, -4}));

        ChunkWriter bsp;
        // The last two numbers are the children's positions in the node list passed below, so top,
        // left and right must keep that order. Face 0 is listed in both leaves.
        MeshBspNode top{false, {-1, -1, -1, 2, 2, 1}, {}, 1, 2};
        MeshBspNode left{true, {-1, -1, -1, 2, 2, 1}, {0, 1}};
        MeshBspNode right{true, {-1, -1, -1, 2, 2, 1}, {0}};
        MeshChunkWriter(bsp).AddMeshBsp("fuzz", {{1, 0, 0, 1, 2}, {1, 0, 2, 1, 0}},
                                        {top, left, right});
        m::Save(root / "MeshBsp", "fuzz.msh", bsp.Build());

        // Two placed items and a tree whose second leaf lists both.
        MeshChunkPayload items;
        // The count comes first and must equal the number of items appended after it.
        items.U32(2);
        MeshItemRecord door;
        door.name = "door";
        door.meshSystem = "door";
        door.materials = {0, 1};
        // Starts as a copy, so the lamp keeps the door's mesh system and materials; only name,
        // group and place change.
        MeshItemRecord lamp = door;
        lamp.name = "lamp";
        lamp.group = 14;
        lamp.At(4, 0, 0);
        AppendMeshItem(items, door);
        AppendMeshItem(items, lamp);
        // Leaves refer to items by the order they were appended: 0 is the door, 1 the lamp. The
        // lamp's x of 4 lies within the second leaf's 3 to 5.
        AppendMeshItemTree(items, "cell",
                           {{false, {-1, -1, -1, 5, 1, 1}, {}, 1, 2},
                            {true, {-1, -1, -1, 1, 1, 1}, {0}},
                            {true, {3, -1, -1, 5, 1, 1}, {0, 1}}});
        ChunkWriter itemFile;
        MeshChunkWriter(itemFile).AddChunk("items", std::move(items));
        m::Save(root / "MeshItemTree", "cell.msh", itemFile.Build());
    }
    {
        // Animations: a loose file with every channel kind and a two-entry pack.
        animwriter::PackAnimation walk;
        walk.name = "walk";
        walk.duration = 1.0f;
        animwriter::PackTrack bone;
        bone.name = "root";
        // The number of values must fit the number of times: three per position key, four per
        // rotation key and nine per stretch key, hence 9, 8 and 18 here and below.
        animwriter::Keys position =
            animwriter::MakeKeys(animwriter::kPosition, {0, 0.5f, 1}, {0, 0, 0, 1, 2, 3, 0, 0, 0});
        animwriter::Keys rotation =
            animwriter::MakeKeys(animwriter::kRotation, {0, 1}, {0, 0, 0, 1, 0, 0, 1, 0});
        bone.positionKeys = position;
        bone.rotationKeys = rotation;
        walk.tracks = {bone, bone};
        walk.tracks[1].name = "spine";
        // The stretch channel is added to this converted copy only, so walk stays without one for
        // the pack built further down.
        animwriter::Animation loose = animwriter::ToLoose(walk);
        animwriter::Keys stretch =
            animwriter::MakeKeys(animwriter::kStretch, {0, 1}, std::vector<float>(18, 1.0f));
        loose.tracks[0].stretch =
            animwriter::Channel{animwriter::kStretch, std::vector<float>(9, 1.0f), stretch};
        m::Save(root / "AnimationFile", "walk.anm", animwriter::BuildAnmFile(loose));
        // Differs from walk in name only, which gives the pack two entries with the same tracks.
        animwriter::PackAnimation run = walk;
        run.name = "run";
        m::Save(root / "AnimationPack", "anims.ubr", animwriter::BuildAnimationPack({walk, run}));
    }
    {
        // Combined files: every vertex format, a rigged system with
        // contours and user data, and a plain two-entry file.
        UberFileWriter all;
        for (uint32_t format : {1u, 2u, 3u, 4u, 5u, 6u, 14u}) {
            AddMeshSystem(all, OneTriangleSystem("format" + std::to_string(format), format));
        }
        UberMeshSystem rig = OneTriangleSystem("rig", 14);
        rig.flags |=
            UberMeshSystem::kSkeletons | UberMeshSystem::kContours | UberMeshSystem::kUserData;
        rig.contours = {{{0, 0, 0}, {1, 0, 0}}};
        rig.userData = {1, 2, 3};
        MeshFileSkeleton body;
        body.name = "body";
        body.bones = {{"root", -1}, {"hand", 0}};
        body.skins = {{"rig_mesh", 1}};
        rig.skeletons = {body};
        AddMeshSystem(all, rig);
        m::Save(root / "Ubr", "formats.ubr", all.Build());
        UberFileWriter two;
        AddMeshSystem(two, OneTriangleSystem("crate"));
        AddMeshSystem(two, OneTriangleSystem("barrel", 2));
        m::Save(root / "Ubr", "two.ubr", two.Build());
    }
    {
        // Portal systems: two rooms joined by a portal, an outside opening
        // with a door, a sealed window frame, item trees and occluders.
        PortalFile portals;
        portals.name = "fuzz";
        portals.lods[0].mesh = "fuzz";
        PortalFileRegion one;
        one.id = 1;
        one.name = "fuzz";
        one.bounds = {-1, -1, 0, 1, 1, 1};
        one.hulls.push_back(BoxHull(1, one.bounds));
        one.hulls[0].links = {{1, 2, 3}};
        // The rooms meet at z = 1, where the first one's bounds end and the second one's begin.
        // The joining portal is given once from each side, 1 to 2 here and 2 to 1 in the other
        // room.
        one.portals.push_back(SquarePortal(1, 2, 1));
        one.extra = {4};
        one.occluders.resize(1);
        // The copy keeps the name, the extra list and the occluder. Hulls and portals are replaced
        // because they carry the room's own id.
        PortalFileRegion two = one;
        two.id = 2;
        two.bounds = {-1, -1, 1, 1, 1, 2};
        two.hulls = {BoxHull(2, two.bounds)};
        two.portals = {SquarePortal(2, 1, 1)};
        portals.regions = {one, two};
        portals.outsidePortals = {SquarePortal(14, 1, 0), SquarePortal(14, 2, 0)};
        // Groups 5 and 6 equal the numbers of the door and the frame below, and must change
        // together with them.
        portals.outsidePortals[0].group = 5;
        portals.outsidePortals[1].group = 6;
        portals.names = {"wood"};
        PortalFileItem door;
        door.name = "item";
        door.number = 5;
        door.group = 14;
        door.kind = 1;
        door.meshSystem = "door";
        door.materials = {0, 1};
        PortalFileItem frame = door;
        frame.number = 6;
        frame.kind = 2;
        frame.meshSystem = "ancient_window_frame";
        portals.items = {door, frame};
        PortalFileTree tree;
        // The first node spans z from 0 to 2 and the other two split it at 1. Item 0 is listed on
        // both sides.
        tree.nodes = {{0x30, {-1, -1, 0, 1, 1, 2}, {}},
                      {0x1, {-1, -1, 0, 1, 1, 1}, {0}},
                      {0x1, {-1, -1, 1, 1, 1, 2}, {0, 1}}};
        portals.allItemsTree = tree;
        // Room 2 is listed with an empty optional, so a region without a tree is covered too.
        portals.regionTrees =
            std::vector<std::pair<int32_t, std::optional<PortalFileTree>>>{{1, tree}, {2, {}}};
        portals.outsideList = {1};
        portals.outsideTree = tree;
        portals.occluders.resize(1);
        ChunkWriter chunk;
        MeshChunkWriter(chunk).AddChunk("portal_system", BuildPortalSystem(portals), 6, 0);
        m::Save(root / "PortalSystem", "rooms.msh", chunk.Build());
    }

    {
        using worldwriter::WaterMapWriter;
        WaterMapWriter lake(256, 32);
        WaterMapWriter::Layer layer = lake.DryLayer({4.0f, 12.5f});
        // A run is wet or dry, a height index and a length, and the lengths must fill the row: 256
        // / 32 gives 8 cells, here 3 + 5. Index 1 picks the height 12.5.
        layer.rows[2] = {{true, 1, 3}, {false, 0, 5}};
        lake.SetFirstLayer(layer);
        m::Save(root / "WaterMap", "lake.water", lake.Build());
        // Goes onto the same map as the first layer, so the second file holds both. Its runs again
        // add up to 8, as 1 + 7.
        WaterMapWriter::Layer inner = lake.DryLayer({20.0f});
        inner.rows[2] = {{false, 0, 1}, {true, 0, 7}};
        lake.SetSecondLayer(inner);
        m::Save(root / "WaterMap", "two_layers.water", lake.Build());
        WaterMapWriter wide(64, 32);
        WaterMapWriter::Layer many = wide.DryLayer(std::vector<float>(200, 1.0f));
        // 199 is the last valid index into 200 heights and needs all eight bits of a byte. The run
        // of 2 fills the row, as 64 / 32 is 2.
        many.rows[0] = {{true, 199, 2}};
        wide.SetFirstLayer(many);
        m::Save(root / "WaterMap", "wide_index.water", wide.Build());

        worldwriter::ZipLineWriter lines;
        lines.AddPath({{0, 0, 10}, {10, 0, 12}, {20, 5, 8}});
        lines.AddPath({{100, 100, 0}, {140, 100, 0}}, "TRUE");
        // A path of a single point, which has no segment.
        lines.AddPath({{5, 5, 5}});
        // Raw lines allow what AddPath is not given here: a point with two numbers ahead of its
        // begin line, then a path whose two points coincide and so has no length.
        lines.AddLine("zip_path_point 1 2");
        lines.AddLine("zip_begin_path");
        lines.AddLine("zip_path_point 3 3 3");
        lines.AddLine("zip_path_point 3 3 3");
        lines.AddLine("zip_end_path");
        const std::string& text = lines.Build();
        m::Save(root / "ZipLine", "lines.zpl", m::Bytes(text));
    }

    {
        // One name has a capital, so the reader meets mixed case.
        m::Save(root / "Surface", "names.srf",
                BuildSurfaceNamesFile({"jungle_grass", "base", "lava_rock", "Snowfield"}));
        m::Save(root / "Surface", "short_names.srf", BuildSurfaceNamesFile({"road", "ice"}, 9));
        // The second word fills the block, and the list replaces single texels by position, here 0
        // and 16383.
        m::Save(root / "Surface", "block.srf",
                BuildSurfaceBlock(256, 512, SurfaceTexelWord(1, 2, 31, 8, 0, true),
                                  {{0, SurfaceTexelWord(0)}, {16383, SurfaceTexelWord(200)}}));
        m::Save(root / "Surface", "short_block.srf",
                BuildSurfaceBlock(0, 0, SurfaceTexelWord(3), {}, 4096));
    }

    // The account's character file: two worlds, one mark, a short line and
    // empty fields.
    m::Save(root / "CharacterCache", "two_worlds.txt",
            m::Bytes("Korvane Beta,Old,1,1,korvane-beta\n"
                     "Korvane Alpha,Ann,0,0,korvane-alpha\n"
                     "Korvane Alpha,,Bo,,1,0,korvane-alpha\r\n"
                     "too,few\n"));
    return 0;
}
