"""The map picture: TopoJSON decoding, the projection, and the generator in a build."""

import json
import shutil
import unittest

from lumira_assets import builder, map_art, projection
from lumira_assets.produce import BuildError
from tests.test_builder import Scratch

# Two arcs sharing the border x=1 of two unit squares, quantised with a transform.
TOPO = {
    "type": "Topology",
    "transform": {"scale": [1.0, 2.0], "translate": [-80.0, -10.0]},
    "arcs": [
        [[1, 0], [0, 1]],                    # the shared border, bottom to top
        [[1, 1], [-1, 0], [0, -1], [1, 0]],  # the west square's other three sides
        [[1, 0], [1, 0], [0, 1], [-1, 0]],   # the east square's other three sides
        [[90, 5], [1, 0], [0, 1], [-1, 0], [0, -1]],  # a square in Africa, at 10 E
    ],
    "objects": {"countries": {"type": "GeometryCollection", "geometries": [
        {"type": "Polygon", "arcs": [[0, 1]], "id": "170"},
        {"type": "Polygon", "arcs": [[~0, 2]], "id": "250"},  # overseas part of a country
        {"type": "Polygon", "arcs": [[3]], "id": "686"},
    ]}},
}


class DecodeTest(unittest.TestCase):
    def test_arcs_undo_deltas_and_the_transform(self):
        arcs = map_art.decode_arcs(TOPO)
        self.assertEqual(arcs[0], [(-79.0, -10.0), (-79.0, -8.0)])

    def test_rings_join_arcs_and_reverse_negative_indices(self):
        arcs = map_art.decode_arcs(TOPO)
        west = map_art.ring(arcs, [0, 1])
        self.assertEqual(west, [(-79, -10), (-79, -8), (-80, -8), (-80, -10), (-79, -10)])
        east = map_art.ring(arcs, [~0, 2])
        self.assertEqual(east, [(-79, -8), (-79, -10), (-78, -10), (-78, -8), (-79, -8)])

    def test_rings_over_the_antimeridian_are_recognised(self):
        self.assertTrue(map_art.crosses_antimeridian([(179.5, 52), (-179.8, 52)]))
        self.assertFalse(map_art.crosses_antimeridian([(-80, 25), (-99, 19)]))


class ProjectionTest(unittest.TestCase):
    def test_edges_and_centre(self):
        x, y = projection.project(projection.LAT_TOP, projection.LON_CENTER)
        self.assertAlmostEqual(x, projection.WIDTH / 2)
        self.assertAlmostEqual(y, 0)
        self.assertAlmostEqual(projection.project(projection.LAT_BOTTOM, -77)[1], projection.HEIGHT)

    def test_parallels_spread_away_from_the_equator(self):
        # Miller: ten degrees near the tip of South America take more room than at the equator.
        step = lambda lat: projection.project(lat - 10, -70)[1] - projection.project(lat, -70)[1]
        self.assertGreater(step(-40), step(5) * 1.1)

    def test_miami_lies_north_east_of_mexico_city(self):
        miami, mexico = projection.project(25.76, -80.19), projection.project(19.43, -99.13)
        self.assertGreater(miami[0], mexico[0])
        self.assertLess(miami[1], mexico[1])


@unittest.skipUnless(shutil.which("rsvg-convert"), "needs rsvg-convert")
class GeneratorTest(Scratch):
    def setUp(self):
        super().setUp()
        pkg = self.npm / "node_modules" / "world-atlas"
        pkg.mkdir(parents=True)
        (pkg / "package.json").write_text(json.dumps({"version": "2.0.2"}))
        (pkg / "countries-50m.json").write_text(json.dumps(TOPO))
        self.entry = {"name": "mapa", "kind": "sprite", "generate": "map-americas",
                      "data": {"npm": "world-atlas", "file": "countries-50m.json"},
                      "convert": "rsvg -w 320", "licence": "ISC", "credit": "Natural Earth"}

    def test_builds_the_picture_and_credits_its_data(self):
        self.build(self.write_manifest([self.entry], npm={"world-atlas": "2.0.2"}))
        self.assertEqual(self.catalog()["sprite"]["mapa"]["width"], 320)
        self.assertEqual(self.catalog()["sprite"]["mapa"]["height"], 180)
        credits = json.loads((self.out / "credits.json").read_text())["sources"]
        self.assertEqual([(c["package"], c["licence"], c["version"]) for c in credits],
                         [("world-atlas", "ISC", "2.0.2")])

    def test_changed_data_rebuilds_it(self):
        path = self.write_manifest([self.entry], npm={"world-atlas": "2.0.2"})
        self.build(path)
        topo = json.loads(json.dumps(TOPO))
        topo["arcs"][0][1] = [0, 2]
        (self.npm / "node_modules/world-atlas/countries-50m.json").write_text(json.dumps(topo))
        self.assertEqual(self.build(path).built, ["sprite/mapa"])

    def test_generator_without_its_data_or_licence_is_refused(self):
        bare = {k: v for k, v in self.entry.items() if k != "data"}
        with self.assertRaisesRegex(BuildError, "needs its 'data'"):
            self.build(self.write_manifest([bare], npm={"world-atlas": "2.0.2"}))
        unlicensed = {k: v for k, v in self.entry.items() if k != "licence"}
        with self.assertRaisesRegex(Exception, "licence"):
            self.build(self.write_manifest([unlicensed], npm={"world-atlas": "2.0.2"}))

    def test_svg_keeps_the_americas_and_leaves_other_land_pale(self):
        text = map_art.svg(TOPO)
        self.assertIn(f'fill="{map_art.OTHER_LAND}"', text)
        self.assertEqual(text.count('stroke-width="0.9"'), 2,
                         "a country of the Americas and an overseas part of another")
        other = text.split(f'fill="{map_art.OTHER_LAND}"')[0].rsplit("<path", 1)[1]
        self.assertEqual(other.count("M"), 1, "the square in Africa")


if __name__ == "__main__":
    unittest.main()
