// The walkable-geometry reader takes the authored file or refuses it with
// one line naming the file, the JSON path and the fault.
#include <gtest/gtest.h>

#include "platform/world/nav_geometry.h"

using platform::NavGeometry;
using platform::ReadNavGeometry;

TEST(NavGeometryReaderTest, AFileWithSettingsVerticesTrianglesAndAreasIsRead) {
  NavGeometry g;
  ASSERT_EQ(ReadNavGeometry(R"({"cellSize": 0.25, "agentRadius": 0.5,
      "vertices": [[0, 0, 0], [0, 0, 4], [4, 0, 4], [4, 1, 0]],
      "triangles": [[0, 1, 2], [0, 2, 3]], "areas": [0, 3]})",
                            "town.json", g),
            "");
  EXPECT_EQ(g.settings.cellSize, 0.25f);
  EXPECT_EQ(g.settings.agentRadius, 0.5f);
  // The file gives no agentHeight, so this is the default left in place beside the two settings it
  // does give.
  EXPECT_EQ(g.settings.agentHeight, 2.0f);
  EXPECT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.vertices[3], glm::vec3(4.0f, 1.0f, 0.0f));
  // Triangles are stored flat, three vertex indices each, so two triangles make six entries; areas
  // hold one entry per triangle.
  EXPECT_EQ(g.triangles, (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(g.areas, (std::vector<std::uint8_t>{0, 3}));

  NavGeometry plain;
  ASSERT_EQ(ReadNavGeometry(R"({"vertices": [[0,0,0],[0,0,1],[1,0,1]], "triangles": [[0,1,2]]})", "t.json", plain),
            "");
  EXPECT_EQ(plain.areas, std::vector<std::uint8_t>{0}) << "every triangle is plain walkable by default";
}

// Each text breaks one rule, and the whole message is compared, so a change to its wording, its
// path or the way a number is printed fails here.
TEST(NavGeometryReaderTest, BadFilesGiveOneLineAndLeaveTheGeometryAlone) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Limits on indices come from the file itself: with one vertex the range is 0..0, so index 1 is
  // refused, while with no vertices there is no range to print and the message says so instead.
  // The lone brace is one byte long, and the fault is reported at byte 2, just past its end.
  const Case cases[] = {
      {"{", "g.json: malformed JSON at byte 2"},
      {"[]", "g.json: expected an object, found array"},
      {R"({"triangles": []})", "g.json: /vertices: missing"},
      {R"({"vertices": {}, "triangles": []})", "g.json: /vertices: expected an array, found object"},
      {R"({"vertices": [[0, 0]], "triangles": []})", "g.json: /vertices/0: expected an array of 3 numbers, found array"},
      {R"({"vertices": [[0, "a", 0]], "triangles": []})", "g.json: /vertices/0/1: expected a number, found string"},
      {R"({"vertices": [[0, 1e9, 0]], "triangles": []})", "g.json: /vertices/0/1: 1000000000 is outside -1000000..1000000"},
      {R"({"vertices": [[0,0,0]], "triangles": [[0, 0, 1]]})", "g.json: /triangles/0/2: 1 is outside 0..0"},
      {R"({"vertices": [], "triangles": [[0, 0, 0]]})", "g.json: /triangles/0/0: there are no vertices"},
      {R"({"vertices": [[0,0,0]], "triangles": [[0, 0, 0.5]]})", "g.json: /triangles/0/2: expected an integer, found number"},
      {R"({"vertices": [[0,0,0]], "triangles": [[0,0,0]], "areas": [0, 1]})", "g.json: /areas: 2 entries for 1 triangles"},
      {R"({"vertices": [[0,0,0]], "triangles": [[0,0,0]], "areas": [16]})", "g.json: /areas/0: 16 is outside 0..15"},
      {R"({"cellSize": 0, "vertices": [], "triangles": []})", "g.json: /cellSize: 0 is outside 0.01..10"},
      {R"({"agentMaxSlope": "steep", "vertices": [], "triangles": []})", "g.json: /agentMaxSlope: expected a number, found string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NavGeometry g;
    // A vertex put in beforehand shows that a refusal neither clears nor half fills the caller's
    // geometry. This matters most for the cases that fail late, such as the areas count, where the
    // file's own vertices and triangles are valid.
    g.vertices = {{1.0f, 2.0f, 3.0f}};
    EXPECT_EQ(ReadNavGeometry(c.text, "g.json", g), c.error);
    EXPECT_EQ(g.vertices, std::vector<glm::vec3>{glm::vec3(1.0f, 2.0f, 3.0f)});
  }
}
