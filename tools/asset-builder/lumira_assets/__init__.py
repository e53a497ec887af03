"""The asset builder: turns assets/manifest.json into the app's asset folder."""
