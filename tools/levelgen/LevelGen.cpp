// Turns the level blueprints (tools/levelgen/maps/*.txt: a few settings and a character grid)
// into the level scenes under assets/scenes, so layouts stay editable as text. Run by hand after
// editing a blueprint:  levelgen tools/levelgen/maps assets/scenes
//
// Grid legend (one cell is `cell` units square, rows run from north to south):
//   #  wall            .  floor           (space) outside the level
//   B  key box         S  spawn point     I  item point
//   o  crate           Z  spinner         T  threshold in a gap of a wall (climbed by the player)
//   G  gate in the outer wall; its exit lies three cells outside
//   ~  water (no floor)                   H  see-saw bridge across a band of water three cells
//                                            thick (H is the middle cell of the crossing)
//
// Settings before the grid, one a line: name, cell, and as one-line JSON objects whose keys
// replace those of common.json: parameters (the tuning sheet), gamePlay (the match controller:
// templates, the camera rig), palette (the colour schemes) and light (the sun: rotation and the
// Light's fields).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// One parsed blueprint. Row 0 of the grid is the northern edge, and the JSON members must stay
// objects, since BuildScene merges them key by key.
struct Blueprint {
    std::string file;
    std::string name;
    float cell = 2.0f;
    Json parameters = Json::object();
    // Settings that replace common.json's, key by key.
    Json gamePlay = Json::object();
    Json palette = Json::object();
    Json light = Json::object();
    int colorIdx = -1;  // unused by the scene: colour schemes are picked from the Level table
    std::vector<std::string> grid;
    int width = 0;
    int height = 0;
    int gridLine = 1;  // line of the file that holds the first grid row

    // Anything beyond the grid reads as a space, the same as a cell outside the level. The
    // neighbour checks in BuildScene and the growth in Rectangles rely on this and do no bounds
    // tests of their own.
    char At(int c, int r) const {
        if (r < 0 || r >= height || c < 0 || c >= width)
            return ' ';
        const std::string& row = grid[static_cast<std::size_t>(r)];
        return c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : ' ';
    }
    // World x of a column's centre, with the grid centred on the origin: for width 5 and cell 2,
    // columns 0, 2 and 4 lie at -4, 0 and 4.
    float X(float c) const { return (c - (static_cast<float>(width) - 1) / 2) * cell; }
    // Rows count southwards while z grows northwards, hence the reversed subtraction: for height 5
    // and cell 2, row 0 lies at z = 4 and row 4 at -4.
    float Z(float r) const { return ((static_cast<float>(height) - 1) / 2 - r) * cell; }
};

// Not derived from std::exception, so main catches it separately.
struct Failure {
    std::string message;
};

// Takes a zero-based row and column and reports them as file positions counted from one: with
// gridLine 6, row 2 and column 4 print as ":8:5". A negative row leaves the position out, for
// faults of the blueprint as a whole.
[[noreturn]] void Fail(const Blueprint& bp, int row, int col, const std::string& message) {
    std::ostringstream o;
    o << bp.file;
    if (row >= 0)
        o << ":" << bp.gridLine + row << ":" << col + 1;
    o << ": " << message;
    throw Failure{o.str()};
}

// Reads settings line by line until one whose key is "grid"; from there each line is a row of
// cells, even if it is blank or starts with ';'. The grid is therefore the last thing in the file.
// Without a name setting, the file's stem is the level's name.
Blueprint ReadBlueprint(const fs::path& path) {
    Blueprint bp;
    bp.file = path.string();
    bp.name = path.stem().string();
    std::ifstream in(path);
    if (!in)
        throw Failure{bp.file + ": cannot be read"};
    std::string line;
    bool inGrid = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A carriage return left by Windows line ends would otherwise count as one more cell in a
        // grid row.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (inGrid) {
            bp.grid.push_back(line);
            continue;
        }
        if (line.empty() || line[0] == ';')
            continue;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        std::string rest;
        std::getline(ls, rest);
        // Drops the blanks between key and value. If nothing but blanks follows, the search
        // returns npos and the erase empties the string.
        rest.erase(0, rest.find_first_not_of(' '));
        try {
            if (key == "grid") {
                inGrid = true;
                // Lets Fail turn a grid row into a line of the file.
                bp.gridLine = lineNo + 1;
            } else if (key == "name")
                bp.name = rest;
            else if (key == "cell")
                bp.cell = std::stof(rest);
            else if (key == "parameters")
                bp.parameters = Json::parse(rest);
            else if (key == "gamePlay")
                bp.gamePlay = Json::parse(rest);
            else if (key == "palette")
                bp.palette = Json::parse(rest);
            else if (key == "light")
                bp.light = Json::parse(rest);
            else
                throw Failure{bp.file + ":" + std::to_string(lineNo) + ": unknown setting \"" +
                              key + "\""};
        } catch (const Failure&) {
            // Passed on unchanged, because the message already names the file and line.
            throw;
        } catch (const std::exception& e) {
            // Gives JSON syntax errors and a cell size that std::stof rejects the same file, line
            // and key prefix.
            throw Failure{bp.file + ":" + std::to_string(lineNo) + ": " + key + ": " + e.what()};
        }
        // Valid JSON need not be an object: "light [1]" parses but has no keys to merge. Checking
        // after each setting line lets the message point at the line that caused it.
        for (const Json* j : {&bp.parameters, &bp.gamePlay, &bp.palette, &bp.light})
            if (!j->is_object())
                throw Failure{bp.file + ":" + std::to_string(lineNo) + ": " + key +
                              ": must be a JSON object"};
    }
    // Blank lines at the end of the file would fail the width check below, so they are dropped.
    // Blank rows above the level stay and count towards its height, which shifts the centre.
    while (!bp.grid.empty() && bp.grid.back().find_first_not_of(' ') == std::string::npos)
        bp.grid.pop_back();
    bp.height = static_cast<int>(bp.grid.size());
    for (const std::string& row : bp.grid)
        bp.width = std::max(bp.width, static_cast<int>(row.size()));
    if (bp.height == 0)
        throw Failure{bp.file + ": no grid"};
    // The widest row sets the width and a shorter one is an error, not padded. Spaces at the end
    // of a row therefore matter: an editor that strips them makes the blueprint fail here.
    for (int r = 0; r < bp.height; ++r)
        if (static_cast<int>(bp.grid[static_cast<std::size_t>(r)].size()) != bp.width)
            Fail(bp, r, 0, "every grid row must be " + std::to_string(bp.width) + " cells wide");
    // A mistyped cell has to be caught here, since the switch in BuildScene passes over characters
    // it has no case for. A new kind of cell must be added to this string too.
    const std::string legend = "#. BSIoZTG~H";
    for (int r = 0; r < bp.height; ++r)
        for (int c = 0; c < bp.width; ++c)
            if (legend.find(bp.At(c, r)) == std::string::npos)
                Fail(bp, r, c, std::string("unknown cell '") + bp.At(c, r) + "'");
    return bp;
}

// The slab of the top's own colour on every wall.
constexpr float kWallCap = 0.08f;

// A JSON array of three numbers, rounded to thousandths: 1.23456 becomes 1.235.
Json Vec(float x, float y, float z) {
    auto round = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    return Json::array({round(x), round(y), round(z)});
}

// Greedy rectangles over the cells for which `take` holds: grow right, then down.
struct Rect {
    // Both ends belong to the rectangle, so it is c1 - c0 + 1 cells wide.
    int c0, r0, c1, r1;  // inclusive
};
// Covers the cells that `take` accepts with rectangles that do not overlap, in reading order of
// their top left corners. `take` must refuse a space: At returns one beyond the grid, and that is
// what stops the growth at the edges before `used` is indexed out of range.
template <class Pred>
std::vector<Rect> Rectangles(const Blueprint& bp, Pred take) {
    std::vector<std::vector<bool>> used(static_cast<std::size_t>(bp.height),
                                        std::vector<bool>(static_cast<std::size_t>(bp.width)));
    auto free = [&](int c, int r) {
        return take(bp.At(c, r)) && !used[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    std::vector<Rect> out;
    for (int r = 0; r < bp.height; ++r)
        for (int c = 0; c < bp.width; ++c) {
            if (!free(c, r))
                continue;
            int c1 = c;
            while (free(c1 + 1, r))
                ++c1;
            int r1 = r;
            // Adds a row below only if it is free across the full span from c to c1. For the rows
            // "##.", "##." and "#.." the walls become one 2 x 2 rectangle and a single cell under
            // it.
            for (bool grow = true; grow;) {
                for (int k = c; k <= c1; ++k)
                    if (!free(k, r1 + 1)) {
                        grow = false;
                        break;
                    }
                if (grow)
                    ++r1;
            }
            // Claims the cells, so that later start cells and later growth both pass them by.
            for (int rr = r; rr <= r1; ++rr)
                for (int k = c; k <= c1; ++k)
                    used[static_cast<std::size_t>(rr)][static_cast<std::size_t>(k)] = true;
            out.push_back({c, r, c1, r1});
        }
    return out;
}

// Json keeps insertion order, so the name comes first in the written object.
Json Object(const std::string& name) {
    Json o;
    o["name"] = name;
    return o;
}

// An instance of a template: a name, a position and a turn of `yaw` degrees about the vertical
// axis.
Json Placed(const std::string& name, const std::string& tmpl, const Json& position, float yaw) {
    Json o = Object(name);
    o["template"] = tmpl;
    o["position"] = position;
    o["rotation"] = Vec(0, yaw, 0);
    return o;
}

// True for wall cells as well, so a floor surface runs on beneath the walls and is not split by
// them. Water and bridge cells are excluded, which leaves a gap in the floor at a crossing.
// Refusing the space makes this usable as a predicate for Rectangles.
bool Walkable(char ch) {
    return ch != ' ' && ch != '~' && ch != 'H';
}

// Unit step on the grid for a yaw that points the local +z axis there: yaw 0 is north (row - 1).
struct Dir {
    int dc, dr;
    float yaw;
};
// North, east, south and west, with the yaw growing clockwise. A positive dr is a step south, so
// its world z has the opposite sign.
constexpr Dir kDirs[4] = {{0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, 270}};

// Collects the level's objects in one group per kind, checks the counts, then joins the groups
// with the merged settings into a scene. `common` must hold gamePlay and materialsManager; the
// other entries read from it have defaults. Any broken layout rule throws through Fail, so no
// partly built scene is returned.
Json BuildScene(const Blueprint& bp, const Json& common) {
    Json floor = Object("Floor");
    Json walls = Object("Walls");
    Json props = Object("Props");
    Json gates = Object("Gates");
    Json exits = Object("Exits");
    Json born = Object("BornPoints");
    Json items = Object("ItemPoints");
    Json boxes = Object("AllBoxes");
    // Creating the arrays first lets the numbering below start from size() and writes a group
    // without members as an empty list.
    for (Json* j : {&floor, &walls, &props, &gates, &exits, &born, &items, &boxes})
        (*j)["children"] = Json::array();
    const float cell = bp.cell;
    const float wallHeight = common.value("wallHeight", 1.6f);

    // Adds one navigation surface by its centre and size. The floor rectangles and the exits both
    // come through here, so they share one run of numbers.
    auto surface = [&](float cx, float cz, float sx, float sz) {
        Json s = Object("Surface" + std::to_string(floor["children"].size() + 1));
        s["position"] = Vec(cx, 0, cz);
        s["components"] = Json::array({{{"type", "NavMeshSurface"},
                                        {"size", Vec(sx, 0, sz)},
                                        {"cellSize", 0.2},
                                        {"agentRadius", 0.5}}});
        floor["children"].push_back(s);
    };

    for (const Rect& r : Rectangles(bp, Walkable)) {
        // The centre is the midpoint between the first and last cells' centres, while the size
        // counts both end cells: with cell 2, columns 2 to 4 are 6 units wide.
        const float cx = (bp.X(static_cast<float>(r.c0)) + bp.X(static_cast<float>(r.c1))) / 2;
        const float cz = (bp.Z(static_cast<float>(r.r0)) + bp.Z(static_cast<float>(r.r1))) / 2;
        surface(cx, cz, static_cast<float>(r.c1 - r.c0 + 1) * cell,
                static_cast<float>(r.r1 - r.r0 + 1) * cell);
    }

    for (const Rect& r : Rectangles(bp, [](char ch) { return ch == '#'; })) {
        const float cx = (bp.X(static_cast<float>(r.c0)) + bp.X(static_cast<float>(r.c1))) / 2;
        const float cz = (bp.Z(static_cast<float>(r.r0)) + bp.Z(static_cast<float>(r.r1))) / 2;
        const float sx = static_cast<float>(r.c1 - r.c0 + 1) * cell;
        const float sz = static_cast<float>(r.r1 - r.r0 + 1) * cell;
        Json w = Object("Wall" + std::to_string(walls["children"].size() + 1));
        w["position"] = Vec(cx, 0, cz);
        // The collider keeps its height of 2.4 whatever wallHeight is set to; the shapes below
        // follow wallHeight.
        w["components"] = Json::array({{{"type", "BoxCollider"}, {"size", Vec(sx, 2.4f, sz)}}});
        // Shown lower than it stops: a wall hides less of the map from the camera above. The
        // sides, the top and the foot each take their own material, so the palette can set
        // them apart in value.
        Json body = Object("Body");
        body["position"] = Vec(0, wallHeight / 2, 0);
        body["scale"] = Vec(sx, wallHeight, sz);
        body["components"] = Json::array(
            {{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"material", "materials/Wall"}}});
        Json top = Object("Top");
        // For a unit cube centred on its position, wallHeight 1.6 puts the cap from 1.59 to 1.67.
        // It sinks 0.01 into the body, so their faces do not coincide, and overhangs it by 0.03 on
        // each side.
        top["position"] = Vec(0, wallHeight + kWallCap / 2 - 0.01f, 0);
        top["scale"] = Vec(sx + 0.06f, kWallCap, sz + 0.06f);
        top["components"] = Json::array(
            {{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"material", "materials/WallTop"}}});
        // By the same reckoning the foot reaches from the ground to 0.2 and stands out 0.1 on each
        // side.
        Json base = Object("Base");
        base["position"] = Vec(0, 0.1f, 0);
        base["scale"] = Vec(sx + 0.2f, 0.2f, sz + 0.2f);
        base["components"] = Json::array(
            {{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"material", "materials/WallBase"}}});
        w["children"] = Json::array({body, top, base});
        walls["children"].push_back(w);
    }

    // Water and the ground under everything.
    for (const Rect& r : Rectangles(bp, [](char ch) { return ch == '~' || ch == 'H'; })) {
        // Bridge cells were taken together with the water, so the water runs on beneath the deck.
        const float cx = (bp.X(static_cast<float>(r.c0)) + bp.X(static_cast<float>(r.c1))) / 2;
        const float cz = (bp.Z(static_cast<float>(r.r0)) + bp.Z(static_cast<float>(r.r1))) / 2;
        // Numbered by the size of the whole props group, as crates are further down. The names
        // stay distinct, but crate numbers may skip where other props were added in between.
        Json w = Object("Water" + std::to_string(props["children"].size() + 1));
        w["position"] = Vec(cx, -0.05f, cz);
        w["scale"] = Vec(static_cast<float>(r.c1 - r.c0 + 1) * cell, 0.1f,
                         static_cast<float>(r.r1 - r.r0 + 1) * cell);
        w["components"] =
            Json::array({{{"type", "MeshRenderer"},
                          {"mesh", "Cube"},
                          {"material", {{"_Color", "#3FA7D6"}, {"_Emission", "#0A2A40"}}}}});
        props["children"].push_back(w);
    }

    // These counts supply the number in most of the names below and are then tested against the
    // minimums after the scan.
    int boxCount = 0, spawnCount = 0, gateCount = 0, thresholdCount = 0, bridgeCount = 0,
        spinnerCount = 0, itemCount = 0;
    for (int r = 0; r < bp.height; ++r)
        for (int c = 0; c < bp.width; ++c) {
            const char ch = bp.At(c, r);
            const float x = bp.X(static_cast<float>(c));
            const float z = bp.Z(static_cast<float>(r));
            switch (ch) {
                case 'B':
                    boxes["children"].push_back(Placed("Box" + std::to_string(++boxCount),
                                                       "templates/Props/Box", Vec(x, 0, z), 0));
                    break;
                case 'S': {
                    // The camera and the first steps need room: no wall next to a spawn point,
                    // no spinner's arms within reach.
                    for (int dr = -2; dr <= 2; ++dr)
                        for (int dc = -2; dc <= 2; ++dc) {
                            // Looks at the 5 x 5 block around the spawn point: a spinner anywhere
                            // in it fails, a wall just in the inner 3 x 3. Cells beyond the grid
                            // read as spaces and pass.
                            const char near = bp.At(c + dc, r + dr);
                            if (near == '#' && std::abs(dr) <= 1 && std::abs(dc) <= 1)
                                Fail(bp, r, c,
                                     "a spawn point must stand clear of walls (no wall in the "
                                     "eight cells around it)");
                            if (near == 'Z')
                                Fail(bp, r, c,
                                     "a spawn point must stand clear of spinners (none within "
                                     "two cells)");
                        }
                    Json p = Object("Born" + std::to_string(++spawnCount));
                    // Spawned characters face the middle of the map.
                    p["position"] = Vec(x, 0, z);
                    // The yaw that turns +z towards the origin, in degrees. A spawn point at x =
                    // 4, z = 0 gets atan2(-4, 0) = -90 and looks west.
                    p["rotation"] = Vec(0, std::atan2(-x, -z) * 180.0f / 3.14159265f, 0);
                    born["children"].push_back(p);
                    break;
                }
                case 'I': {
                    Json p = Object("Item" + std::to_string(++itemCount));
                    p["position"] = Vec(x, 0, z);
                    items["children"].push_back(p);
                    break;
                }
                case 'o':
                    props["children"].push_back(
                        Placed("Crate" + std::to_string(props["children"].size() + 1),
                               "templates/Props/Crate", Vec(x, 0, z), 0));
                    break;
                case 'Z':
                    props["children"].push_back(Placed("Spinner" + std::to_string(++spinnerCount),
                                                       "templates/Props/Spinner", Vec(x, 0, z), 0));
                    break;
                case 'T': {
                    // Walls to the left and right mean the wall runs east to west, and the
                    // threshold keeps yaw 0 to face along z. Walls above and below mean it runs
                    // north to south and needs yaw 90. Neither pair, or both, gives no single
                    // direction to cross and is refused.
                    const bool inRow = bp.At(c - 1, r) == '#' && bp.At(c + 1, r) == '#';
                    const bool inColumn = bp.At(c, r - 1) == '#' && bp.At(c, r + 1) == '#';
                    if (inRow == inColumn)
                        Fail(bp, r, c, "a threshold must close a gap in one straight wall");
                    // Its forward axis points across the fence.
                    props["children"].push_back(Placed("Threshold", "templates/Props/Threshold",
                                                       Vec(x, 0, z), inRow ? 0.0f : 90.0f));
                    ++thresholdCount;
                    break;
                }
                case 'G': {
                    const Dir* out = nullptr;
                    // Outwards is the side where a space lies, which includes the edge of the
                    // grid. If more than one side is open, the last match in kDirs wins, so a gate
                    // open to the north and the east faces east.
                    for (const Dir& d : kDirs)
                        if (bp.At(c + d.dc, r + d.dr) == ' ')
                            out = &d;
                    if (!out)
                        Fail(bp, r, c, "a gate must stand in the outer wall");
                    const Dir& d = *out;
                    // The gate's wander points lie in the two cells inside it.
                    if (!Walkable(bp.At(c - d.dc, r - d.dr)) ||
                        !Walkable(bp.At(c - 2 * d.dc, r - 2 * d.dr)))
                        Fail(bp, r, c, "a gate needs two cells of floor on its inner side");
                    ++gateCount;
                    gates["children"].push_back(Placed("Gate" + std::to_string(gateCount),
                                                       "templates/Props/Gate", Vec(x, 0, z),
                                                       d.yaw));
                    // The way out: three cells of floor beyond the gate, the exit at their far end.
                    const float ox = static_cast<float>(d.dc) * cell;
                    // One cell outwards in world units; z is negated because dr counts rows
                    // southwards.
                    const float oz = -static_cast<float>(d.dr) * cell;
                    // The three cells beyond the gate are centred two steps out. With cell 2, a
                    // west gate at x = -8 gets a surface centred at -12 that spans -15 to -9,
                    // starting right at the gate cell's outer edge. The long side follows the
                    // gate's direction.
                    surface(x + ox * 2, z + oz * 2, d.dc != 0 ? 3 * cell : cell,
                            d.dc != 0 ? cell : 3 * cell);
                    exits["children"].push_back(Placed("Exit" + std::to_string(gateCount),
                                                       "templates/Props/Exit",
                                                       Vec(x + ox * 2, 0, z + oz * 2), d.yaw));
                    // The exit lies beyond the grid's edge when the gate stands on the border,
                    // where the ground plate does not reach, so it brings its own piece of ground.
                    Json pad = Object("ExitGround" + std::to_string(gateCount));
                    pad["position"] = Vec(x + ox * 2, -0.02f, z + oz * 2);
                    pad["scale"] =
                        Vec(d.dc != 0 ? 3 * cell : cell, 0.04f, d.dc != 0 ? cell : 3 * cell);
                    pad["components"] = Json::array({{{"type", "MeshRenderer"},
                                                      {"mesh", "Cube"},
                                                      {"material", "materials/Ground"}}});
                    props["children"].push_back(pad);
                    break;
                }
                case 'H': {
                    // H must be the middle of the three water cells: '~' on both sides of it, then
                    // a cell that is neither water nor outside the level. Exactly one axis may
                    // fit; if both or neither do, the deck's direction is undecided.
                    const bool alongZ = bp.At(c, r - 1) == '~' && bp.At(c, r + 1) == '~' &&
                                        Walkable(bp.At(c, r - 2)) && Walkable(bp.At(c, r + 2));
                    const bool alongX = bp.At(c - 1, r) == '~' && bp.At(c + 1, r) == '~' &&
                                        Walkable(bp.At(c - 2, r)) && Walkable(bp.At(c + 2, r));
                    if (alongZ == alongX)
                        Fail(bp, r, c,
                             "a bridge must cross a band of water exactly three cells thick");
                    // The template is placed without a scale, so its length cannot follow another
                    // cell size. The tolerance allows for cell being a float read from text.
                    if (std::fabs(cell - 2.0f) > 1e-3f)
                        Fail(bp, r, c, "the bridge template spans three cells of 2 units");
                    // The deck's local x runs along the crossing (yaw -90 turns it north-south).
                    props["children"].push_back(Placed("Bridge" + std::to_string(++bridgeCount),
                                                       "templates/Props/Bridge", Vec(x, 0, z),
                                                       alongZ ? -90.0f : 0.0f));
                    break;
                }
                default:
                    break;
            }
        }

    // Runs after the whole grid has been scanned, so a misplaced cell is reported before a
    // shortage. The row of -1 makes Fail leave out the position.
    auto need = [&](int have, int least, const char* what) {
        if (have < least)
            Fail(bp, -1, -1,
                 "needs at least " + std::to_string(least) + " " + what + ", has " +
                     std::to_string(have));
    };
    need(spawnCount, 5, "spawn points (S)");
    need(boxCount, 8, "boxes (B)");
    need(gateCount, 1, "gates (G)");
    need(thresholdCount, 1, "thresholds (T)");
    need(bridgeCount, 1, "bridges (H)");
    need(spinnerCount, 1, "spinners (Z)");
    need(itemCount, 1, "item points (I)");

    // The ground plate and the world around it (the environment colour).
    const float sizeX = static_cast<float>(bp.width) * cell;
    const float sizeZ = static_cast<float>(bp.height) * cell;
    Json ground = Object("Ground");
    ground["position"] = Vec(0, -0.06f, 0);
    // The plate covers the grid's full rectangle, including cells marked as outside the level.
    ground["scale"] = Vec(sizeX, 0.1f, sizeZ);
    ground["components"] = Json::array(
        {{{"type", "MeshRenderer"}, {"mesh", "Cube"}, {"material", "materials/Ground"}}});
    Json environment = Object("Environment");
    environment["position"] = Vec(0, -0.3f, 0);
    // The divisor suits a Plane mesh 10 units across: a map 40 units wide then gets scale 8, which
    // is 80 units, or 20 beyond the map on either side.
    environment["scale"] = Vec((sizeX + 40) / 10, 1, (sizeZ + 40) / 10);
    environment["components"] = Json::array(
        {{{"type", "MeshRenderer"}, {"mesh", "Plane"}, {"material", "materials/Environment"}}});

    Json sceneRoot = Object("Scene");
    // The groups are copied into the array here, so anything added to floor, props or the others
    // after this point would not reach the scene.
    sceneRoot["children"] =
        Json::array({ground, environment, floor, walls, props, gates, exits, born, items, boxes});

    // The blueprint's keys go over the common ones, at the top level alone: a nested object given
    // in a blueprint replaces the common one whole and is not merged into it. The type is set
    // last, so that neither source can change which component this becomes. The game play,
    // material and light settings are merged the same way.
    Json parameters = common.value("parameters", Json::object());
    for (auto it = bp.parameters.begin(); it != bp.parameters.end(); ++it)
        parameters[it.key()] = it.value();
    parameters["type"] = "Parameters";
    // at() throws if the key is absent, which ends the run with a message; these two blocks have
    // no usable default.
    Json gamePlay = common.at("gamePlay");
    for (auto it = bp.gamePlay.begin(); it != bp.gamePlay.end(); ++it)
        gamePlay[it.key()] = it.value();
    gamePlay["type"] = "GamePlayComp";
    Json materials = common.at("materialsManager");
    for (auto it = bp.palette.begin(); it != bp.palette.end(); ++it)
        materials[it.key()] = it.value();
    materials["type"] = "MaterialsManager";
    Json controller = Object("GamePlay");
    controller["components"] = Json::array({gamePlay, parameters, materials});

    Json sun = common.value("light", Json::object());
    for (auto it = bp.light.begin(); it != bp.light.end(); ++it)
        sun[it.key()] = it.value();
    Json light = Object("Light");
    // The rotation belongs to the object and not to the Light component, so it is read out of the
    // merged settings and then erased from them. Without one in either source the sun stands at
    // (50, -30, 0).
    light["rotation"] = sun.value("rotation", Json(Vec(50, -30, 0)));
    sun.erase("rotation");
    sun["type"] = "Light";
    light["components"] = Json::array({sun});

    Json gameScene = Object("GameScene");
    gameScene["children"] = Json::array({controller, sceneRoot, light});

    Json scene;
    // main names the scene's file after the same value.
    scene["name"] = bp.name;
    scene["objects"] = Json::array({gameScene});
    return scene;
}

}  // namespace

// Reads common.json once, then turns the blueprints into scenes one at a time. The first failure
// ends the run with 1; scenes written before it stay on disk.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelgen <blueprint folder> <scene folder>\n";
        return 2;
    }
    const fs::path in = argv[1];
    const fs::path out = argv[2];
    try {
        std::ifstream commonFile(in / "common.json");
        if (!commonFile)
            throw Failure{(in / "common.json").string() + ": cannot be read"};
        const Json common = Json::parse(commonFile);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(in))
            if (e.path().extension() == ".txt")
                files.push_back(e.path());
        // Directory iteration has no fixed order; sorting makes the output, and which faulty
        // blueprint is reported first, the same from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const Blueprint bp = ReadBlueprint(f);
            const Json scene = BuildScene(bp, common);
            // The file takes the level's name, which a name setting can make different from the
            // blueprint's own. Names must differ between blueprints, or the later scene replaces
            // the earlier one. The scene folder must already exist, as nothing here creates it.
            const fs::path target = out / (bp.name + ".json");
            std::ofstream o(target);
            o << scene.dump(1) << "\n";
            if (!o)
                throw Failure{target.string() + ": cannot be written"};
            std::cout << target.string() << ": " << bp.width << " x " << bp.height << " cells\n";
        }
    } catch (const Failure& f) {
        // These messages already start with the file concerned, so the tool's name is not put in
        // front as it is below.
        std::cerr << f.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
