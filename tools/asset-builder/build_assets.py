#!/usr/bin/env python3
"""Builds the app's asset folder (catalog.json, credits.json, sprites/, fonts/, audio/).

  build_assets.py --manifest assets/manifest.json --out BUILD/assets-built --cache DIR
  build_assets.py --manifest assets/manifest.json --print-npm   # pinned npm packages

npm packages are looked for in $LUMIRA_NPM_DIR/node_modules, by default
<repository>/.cache/npm/node_modules.
"""

import argparse
import os
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(HERE))

from lumira_assets import builder, manifest  # noqa: E402
from lumira_assets.produce import BuildError  # noqa: E402

REPO = HERE.parent.parent


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--manifest", required=True, type=Path)
    p.add_argument("--out", type=Path)
    p.add_argument("--cache", type=Path, default=REPO / ".cache" / "assets")
    p.add_argument("--npm-dir", type=Path,
                   default=Path(os.environ.get("LUMIRA_NPM_DIR") or REPO / ".cache" / "npm"))
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--print-npm", action="store_true",
                   help="print the pinned npm packages (for npm install) and exit")
    args = p.parse_args(argv)
    try:
        if args.print_npm:
            print(" ".join(manifest.load(args.manifest).npm_install_args()))
            return 0
        if args.out is None:
            p.error("--out is required")
        builder.build(args.manifest, args.out, args.cache, args.npm_dir, jobs=args.jobs)
        return 0
    except (BuildError, manifest.ManifestError) as e:
        for line in str(e).splitlines():
            print(f"asset builder: {line}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
