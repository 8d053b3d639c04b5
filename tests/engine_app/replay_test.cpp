/*
 * Takes replay scripts from text or file to events, and from events to a running Input. Parsing
 * gives a list of timed events that remember their source line, or an error that starts with the
 * file name and line. Loading first checks that the path is a regular file of allowed size. The
 * player is then asked once per frame for what is due by the frame's end: input events go into
 * Input, while dump, screenshot and quit come back for the caller to carry out. Feeding has to
 * come before Input::begin_frame, which makes the fed events visible.
 */
#include "engine/app/replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"

using engine::ReplayEvent;
using Kind = engine::ReplayEvent::Kind;

namespace {

TEST(ReplayParse, EveryEventKind) {
  const std::string text =
      "# a comment line\n"
      "\n"
      "0 pointer 10 20   # trailing comment\n"
      "0.5 press\n"
      "  0.75\trelease  \n"
      "1 touch 3 down 100.5 200\n"
      "1 touch 3 move 110 210\n"
      "1.25 touch 3 up 110 210\n"
      "2 key space down\n"
      "2.5 key Return up\n"
      "3 wheel -1.5\n"
      "4 screenshot shots/frame #2.png\n"
      "4 screenshot my shot#2.png\n"
      "5 dump out/state.json\n"
      "6 quit\r\n";
  std::vector<ReplayEvent> ev;
  std::string error;
  ASSERT_TRUE(engine::parse_replay(text, "r.txt", ev, error)) << error;
  ASSERT_EQ(ev.size(), 13u);

  EXPECT_EQ(ev[0].kind, Kind::Pointer);
  EXPECT_EQ(ev[0].position, (engine::Vec2{10, 20}));
  EXPECT_EQ(ev[0].line, 3);
  EXPECT_EQ(ev[1].kind, Kind::Press);
  EXPECT_DOUBLE_EQ(ev[1].time, 0.5);
  EXPECT_EQ(ev[2].kind, Kind::Release);
  EXPECT_EQ(ev[2].line, 5);
  EXPECT_EQ(ev[3].kind, Kind::Touch);
  EXPECT_EQ(ev[3].touch_id, 3);
  EXPECT_EQ(ev[3].phase, engine::TouchPhase::Began);
  EXPECT_EQ(ev[3].position, (engine::Vec2{100.5f, 200}));
  EXPECT_EQ(ev[4].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(ev[5].phase, engine::TouchPhase::Ended);
  EXPECT_EQ(ev[6].kind, Kind::Key);
  EXPECT_EQ(ev[6].text, "Space");  // SDL's own spelling
  EXPECT_TRUE(ev[6].down);
  EXPECT_EQ(ev[7].text, "Return");
  EXPECT_FALSE(ev[7].down);
  EXPECT_EQ(ev[8].kind, Kind::Wheel);
  EXPECT_FLOAT_EQ(ev[8].wheel, -1.5f);
  EXPECT_EQ(ev[9].kind, Kind::Screenshot);
  EXPECT_EQ(ev[9].text, "shots/frame");     // " #" starts a comment
  EXPECT_EQ(ev[10].text, "my shot#2.png");  // a '#' inside a word does not
  EXPECT_EQ(ev[11].kind, Kind::Dump);
  EXPECT_EQ(ev[11].text, "out/state.json");
  EXPECT_EQ(ev[12].kind, Kind::Quit);
  EXPECT_EQ(ev[12].line, 15);
}

TEST(ReplayParse, EmptyAndCommentOnlyFilesHaveNoEvents) {
  for (const char* text : {"", "\n\n", "# nothing\n   # still nothing"}) {
    // The list starts with one stale event, so a successful parse has to replace old contents
    // rather than append to them.
    std::vector<ReplayEvent> ev{ReplayEvent{}};
    std::string error;
    EXPECT_TRUE(engine::parse_replay(text, "r", ev, error)) << error;
    EXPECT_TRUE(ev.empty());
  }
}

TEST(ReplayParse, MalformedLinesReportFileLineAndReason) {
  // One script that must be refused, with the start of the message it must give.
  struct Case {
    std::string text;
    std::string expected;  // the error starts with this
  };
  // Some scripts put good lines before the bad one. That tests the reported line number, and also
  // that events parsed before the failure do not reach the caller.
  const std::vector<Case> cases{
      {"pointer 1 2", "r.txt:1: 'pointer' is not a time in seconds"},
      {"0 pointer 1 2\nabc press", "r.txt:2: 'abc' is not a time"},
      {"-1 press", "r.txt:1: time -1 is negative"},
      {"nan press", "r.txt:1: 'nan' is not a time"},
      {"inf press", "r.txt:1: 'inf' is not a time"},
      {"1", "r.txt:1: missing event"},
      {"1 jump", "r.txt:1: unknown event 'jump'"},
      {"1 pointer 5", "r.txt:1: too few fields for pointer"},
      {"1 pointer 5 6 7", "r.txt:1: too many fields for pointer"},
      {"1 pointer x 6", "r.txt:1: 'x' is not a screen coordinate"},
      {"1 pointer 5 1e30", "r.txt:1: '1e30' is not a screen coordinate"},
      {"1 press now", "r.txt:1: too many fields for press"},
      {"1 quit 0", "r.txt:1: too many fields for quit"},
      {"1 touch 1 down 5", "r.txt:1: too few fields for touch"},
      {"1 touch -1 down 5 5", "r.txt:1: '-1' is not a touch id"},
      {"1 touch a down 5 5", "r.txt:1: 'a' is not a touch id"},
      {"1 touch 1 hover 5 5", "r.txt:1: touch phase must be down, move or up"},
      {"1 key Space", "r.txt:1: too few fields for key"},
      {"1 key NoSuchKey down", "r.txt:1: unknown key name 'NoSuchKey'"},
      {"1 key A pressed", "r.txt:1: key state must be down or up"},
      {"1 wheel", "r.txt:1: too few fields for wheel"},
      {"1 wheel up", "r.txt:1: 'up' is not a wheel movement"},
      {"1 screenshot", "r.txt:1: screenshot needs a file"},
      {"1 dump   # no file", "r.txt:1: dump needs a file"},
      {"\n\n# c\n2 press\n1 release", "r.txt:5: time 1 is earlier than the line before (2)"},
      // Tokens are quoted, cut short and escaped, so a binary file prints one clean line.
      {"1 \x1b[2Jjump", "r.txt:1: unknown event '\\x1b[2Jjump'"},
      {"1 " + std::string(200, 'x'), "r.txt:1: unknown event '" + std::string(32, 'x') + "...'"},
      {"1 key it's down", "r.txt:1: unknown key name 'it\\'s'"},
      {"\xff\xfe"
       "1 press",
       "r.txt:1: '\\xff\\xfe1' is not a time"},
      // More frames than a run may have: a headless run would wait for it forever.
      {"0 press\n1e308 quit", "r.txt:2: time 1e+308 comes after the last frame"},
  };
  for (const Case& c : cases) {
    std::vector<ReplayEvent> ev;
    std::string error;
    EXPECT_FALSE(engine::parse_replay(c.text, "r.txt", ev, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // error has this prefix. The rest of the message may vary.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << "\n got: " << error;
    EXPECT_TRUE(ev.empty()) << c.text;
  }
}

TEST(ReplayParse, MissingFileOrADirectoryIsAnError) {
  for (const std::string path : {"/nonexistent/dir/replay.txt", "/tmp", "/tmp/"}) {
    std::vector<ReplayEvent> ev;
    std::string error;
    EXPECT_FALSE(engine::load_replay(path, ev, error)) << path;
    // The path is repeated exactly as it was given, so "/tmp/" keeps its slash in the message.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  }
}

// Only a regular file of sane size with at least one event is played; nothing blocks, and
// nothing reads until memory runs out.
TEST(ReplayLoad, RefusesWhatIsNotAReplayFileWithItsNameAndTheReason) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's directory, and a leftover
  // one of the same name is removed before use.
  const fs::path dir = fs::temp_directory_path() / ("ragyard_replay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking open would wait for ever
  const fs::path big = dir / "big.replay";
  {
    std::ofstream out(big);
    out << "0 quit\n";
  }
  // One byte over the limit tests the exact boundary; further down the same file is cut back by
  // that one byte.
  fs::resize_file(big, engine::kMaxReplayBytes + 1);  // sparse: cheap to make
  // Opening the stream already creates the file, so nothing has to be written to get an empty one.
  std::ofstream(dir / "empty.replay").flush();
  std::ofstream(dir / "comments.replay") << "# only\n\n   # comments\n";
  struct Case {
    fs::path file;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/zero", "is a character device, not a replay file"},
      {fifo, "is a pipe, not a replay file"},
      {dir, "is a directory, not a replay file"},
      {big, "is larger than 64 MB"},
      {dir / "empty.replay", "the replay has no events"},
      {dir / "comments.replay", "the replay has no events"},
      {dir / "missing.replay", "cannot open the replay file"},
  };
  for (const Case& c : cases) {
    // The placeholder event shows that a refused load leaves the caller's list as it was; the size
    // must still be 1 afterwards.
    std::vector<ReplayEvent> ev{ReplayEvent{}};
    std::string error;
    EXPECT_FALSE(engine::load_replay(c.file, ev, error)) << c.file;
    EXPECT_EQ(error.rfind(c.file.string() + ": " + c.reason, 0), 0u) << error;
    // The reason has to fit on one line, even though it includes the path.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(ev.size(), 1u) << "the events were touched for " << c.file;
  }
  // A file just under the cap is read.
  fs::resize_file(big, engine::kMaxReplayBytes);
  std::vector<ReplayEvent> ev;
  std::string error;
  // Growing the file filled it with zero bytes after "0 quit", so loading still fails, but no
  // longer because of the size. Only the error text tells the two failures apart.
  EXPECT_FALSE(engine::load_replay(big, ev, error));
  EXPECT_EQ(error.find("larger than"), std::string::npos) << error;
  fs::remove_all(dir);
}

TEST(ReplayParse, ByteOrderMarkAndEveryLineEndAreAccepted) {
  for (const std::string text :
       {"\xef\xbb\xbf"
        "0 press\n\n1 release\n",
        "0 press\r\n\r\n1 release\r\n", "0 press\r\r1 release\r", "0 press\n\r\n1 release"}) {
    std::vector<ReplayEvent> ev;
    std::string error;
    ASSERT_TRUE(engine::parse_replay(text, "r", ev, error)) << error;
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, Kind::Press);
    EXPECT_EQ(ev[1].kind, Kind::Release);
    EXPECT_EQ(ev[1].line, 3);  // a blank line between, however the lines end
  }
}

TEST(ReplayParse, TimesPastTheFrameCapAreRefused) {
  std::vector<ReplayEvent> ev;
  std::string error;
  EXPECT_TRUE(engine::parse_replay("0 press\n2 quit", "r", ev, error, 120)) << error;
  EXPECT_FALSE(engine::parse_replay("0 press\n2.02 quit", "r", ev, error, 120));
  EXPECT_EQ(error.rfind("r:2: time 2.02 comes after the last frame (120", 0), 0u) << error;
}

// The time is multiplied by 60 and rounded to the nearest frame, with 1 as the lowest. For example
// 0.341 s is 20.46 frames and lands on frame 20, 0.342 s is 20.52 and lands on 21, and 0 s goes to
// frame 1 because frames count from 1.
TEST(ReplayPlayer, ATimeWithinHalfAFrameOfAFrameEndLandsOnThatFrame) {
  struct Case {
    double time;
    long frame;
  };
  for (const Case c : {Case{0.0, 1}, Case{0.016, 1}, Case{0.333, 20}, Case{0.334, 20},
                       Case{0.341, 20}, Case{0.342, 21}, Case{1.0, 60}, Case{2.5, 150}}) {
    EXPECT_EQ(engine::replay_frame(c.time), c.frame) << c.time;
    std::vector<ReplayEvent> ev;
    std::string error;
    ASSERT_TRUE(engine::parse_replay(std::to_string(c.time) + " press", "r", ev, error));
    // The same time is also played frame by frame, since replay_frame and the player must round
    // alike; otherwise a run's computed length and its real events would drift apart.
    engine::ReplayPlayer player(ev);
    engine::Input input;
    long due = 0;
    // Stops at the first frame that leaves the player with no events. The bound of 200 lies above
    // the latest expected frame, 150, and due stays 0 if the event never comes.
    for (long f = 1; f <= 200 && !due; ++f) {
      player.feed_until(static_cast<double>(f) / 60.0, input);
      if (player.finished()) due = f;
    }
    EXPECT_EQ(due, c.frame) << c.time;
  }
}

// Plays one script through a few chosen moments and checks both outlets: the state of Input and
// the list of returned actions.
TEST(ReplayPlayer, FeedsEventsWhenTheirTimeComesAndHandsBackActions) {
  std::vector<ReplayEvent> ev;
  std::string error;
  ASSERT_TRUE(
      engine::parse_replay("0 pointer 100 50\n"
                           "0 press\n"
                           "1 key A down\n"
                           "1 dump a.json\n"
                           "1 screenshot b.png\n"
                           "2 release\n"
                           "2 quit\n",
                           "r", ev, error))
      << error;
  engine::ReplayPlayer player(ev);
  engine::Input input;

  // The pointer move and the press at 0 s are due by the end of the first frame. Both are input,
  // so nothing is handed back.
  auto actions = player.feed_until(1.0 / 60.0, input);
  EXPECT_TRUE(actions.empty());
  input.begin_frame(1.0f / 60.0f);
  EXPECT_EQ(input.pointer_position(), (engine::Vec2{100, 50}));
  EXPECT_TRUE(input.pointer_down());

  // Frame 60 ends at exactly 1 s: the events at 1 s are due then, not a frame later.
  actions = player.feed_until(59.0 / 60.0, input);
  EXPECT_TRUE(actions.empty());
  input.begin_frame(1.0f / 60.0f);
  EXPECT_FALSE(input.key("A"));
  actions = player.feed_until(60.0 / 60.0, input);
  // Three events are due at 1 s, but the key goes into Input, which leaves the dump and the
  // screenshot, in script order.
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].kind, Kind::Dump);
  EXPECT_EQ(actions[0].text, "a.json");
  EXPECT_EQ(actions[1].kind, Kind::Screenshot);
  input.begin_frame(1.0f / 60.0f);
  EXPECT_TRUE(input.key("A"));
  // The press from the first frame still counts, because its release comes only at 2 s.
  EXPECT_TRUE(input.pointer_held());
  EXPECT_FALSE(player.finished());

  // One call may jump over many frames. Both events at 2 s are due by 5 s: the release goes to
  // Input and the quit is returned.
  actions = player.feed_until(5.0, input);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].kind, Kind::Quit);
  input.begin_frame(1.0f / 60.0f);
  EXPECT_TRUE(input.pointer_up());
  EXPECT_TRUE(player.finished());
  // A player that has run out may still be asked and gives an empty list.
  EXPECT_TRUE(player.feed_until(10.0, input).empty());
}

}  // namespace
