# Authoring aid: writes assets/tracks/track1.json ... track9.json from the
# circuit descriptions below (turtle segments or rounded polygons, see
# track_shapes.py). Run: python3 assets/tracks/authoring/make_tracks.py
import json, os, sys
OUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from track_shapes import make, make_poly

T = [
 dict(file='track1', name='Greenfield Loop', theme='countryside', width=16, runoff=8, barrier='tyres',
      segs=['S300*','R60:120','S80','L120:40','R55:130','S150*','R70:150'],
      elev=[(0,0),(0.3,4),(0.6,1),(0.8,3)], laps=3, players=4, trees=140, stands=[0.97, 0.45], racing_line=True,
      turning=[dict(at=0.3, side='left', kind='windmill'), dict(at=0.75, side='right', kind='windmill')], cps=[],
      landmark=dict(kind='barn', at=0.12, side='right')),
 dict(file='track2', name='Harbour Hairpin', theme='coast', width=13, runoff=6, barrier='wall',
      segs=['S600*','R16:180','S300','L80:75','R80:75','S120','R45:90','S55*','R60:90'],
      elev=[(0,0),(0.25,2),(0.5,6),(0.75,3)], laps=3, players=5, trees=90, stands=[0.97, 0.2],
      turning=[dict(at=0.6, side='right', kind='sign')], cps=[],
      landmark=dict(kind='lighthouse', at=0.45, side='right')),
 dict(file='track3', name='Dune Sweepers', theme='desert', scale=0.82, width=14, runoff=7, barrier='tyres',
      segs=['S250*','R120:60','L150:40','R110:80','S120','R160:50','L140:30','R110:90','S150*','R100:60','L200:20','R130:110'],
      elev=[(0,0),(0.2,5),(0.45,12),(0.7,6)], laps=3, players=6, trees=80, stands=[0.97],
      turning=[dict(at=0.5, side='left', kind='wheel')], cps=[0.35, 0.7],
      landmark=dict(kind='mesa', at=0.25, side='right')),
 dict(file='track4', name='Pinecrest Pass', theme='mountain', scale=1.15, width=10, runoff=4, barrier='guardrail',
      segs=['S150*','R30:90','L40:60','R15:170','S120','L15:170','S100','R35:100','L45:70','R25:120','S80','R60:60','L30:80','R40:100','S120','L20:160','S90','R20:160','L35:60','R35:60','S80*','R50:100'],
      elev=[(0,0),(0.15,10),(0.3,22),(0.45,35),(0.6,42),(0.75,25),(0.9,8)], laps=2, players=6, trees=160, stands=[0.97],
      turning=[], cps=[0.4, 0.75], landmark=dict(kind='chalet', at=0.55, side='left')),
 dict(file='track5', name='Frostbite Ring', theme='snow', scale=1.55, width=12, runoff=6, barrier='tyres',
      segs=['S300*','R40:90','S150','L30:45','R30:45','S200','R80:120','L60:60','R35:100','S150','R60:60','L60:60','S180*','R50:70','L25:90','R25:90','R90:40'],
      elev=[(0,0),(0.3,6),(0.55,14),(0.8,5)], laps=2, players=7, trees=150, stands=[0.97, 0.55],
      turning=[dict(at=0.4, side='right', kind='windmill')], cps=[],
      landmark=dict(kind='skijump', at=0.7, side='left')),
 dict(file='track6', name='Neon Grid', theme='night_city', width=11, runoff=3, barrier='wall', rain=True, night=True,
      segs=['S500*','R20:90','S250','R20:90','S160','L20:90','S200','R20:90','S350','R20:90','S200','L20:90','S150','R20:90','S120','L20:90','S80','R20:90','S300*','R20:90'],
      elev=[(0,0),(0.5,3)], laps=2, players=8, trees=70, stands=[0.97],
      turning=[dict(at=0.25, side='left', kind='sign'), dict(at=0.65, side='right', kind='sign')], cps=[0.3, 0.55, 0.8],
      landmark=dict(kind='tvtower', at=0.45, side='right')),
 dict(file='track7', name='Timberline Forest', theme='forest', scale=1.3, width=12, runoff=5, barrier='guardrail', rain=True,
      segs=['S250*','R70:80','L90:60','R60:100','S150','L50:80','R40:120','S200','R100:60','L70:90','R55:110','S180*','R45:70','L120:30','R80:100','S100','L60:50','R50:30'],
      elev=[(0,0),(0.2,12),(0.4,25),(0.6,18),(0.8,6)], laps=2, players=7, trees=380, stands=[0.97],
      turning=[], cps=[], landmark=dict(kind='firetower', at=0.6, side='right')),
 dict(file='track8', name='Vineyard Valley', theme='vineyard', width=13, runoff=6, barrier='tyres',
      poly=[(0,450,45),(150,620,60),(380,640,90),(520,520,50),(700,560,40),(900,480,35),(920,250,30),(620,200,18),(600,150,18),(780,60,25),(700,-150,40),(400,-180,60),(250,-60,30),(120,-250,35),(0,-150,30)],
      elev=[(0,0),(0.25,8),(0.5,3),(0.7,15),(0.85,6)], laps=2, players=8, trees=200, stands=[0.97, 0.3],
      turning=[dict(at=0.15, side='left', kind='windmill'), dict(at=0.6, side='right', kind='windmill')], cps=[0.25, 0.5, 0.75],
      landmark=dict(kind='villa', at=0.4, side='left')),
 dict(file='track9', name='Summit Ring', theme='highland', scale=0.85, width=12, runoff=5, barrier='guardrail',
      poly=[(0,500,35,12),(200,500,25,12),(200,620,25,12),(500,660,60,12),(560,460,20,10),(320,460,16,10),(320,415,16,10),(580,415,16,10),(580,370,16,10),(340,370,30,10),(360,150,40,12),(700,100,45,12),(760,380,30,12),(900,380,35,12),(920,-100,60,12),(600,-250,25,12),(450,-150,30,12),(300,-350,40,12),(100,-330,35,12),(0,-200,30,12)],
      elev=[(0,0),(0.12,15),(0.3,45),(0.45,60),(0.6,40),(0.75,20),(0.9,5)], laps=1, players=8, trees=220, stands=[0.97],
      turning=[dict(at=0.55, side='left', kind='turbine'), dict(at=0.2, side='right', kind='turbine'), dict(at=0.8, side='left', kind='turbine')], cps=[0.3, 0.6],
      landmark=dict(kind='observatory', at=0.3, side='right')),
]

for t in T:
    pts = make_poly(t) if 'poly' in t else make(t)
    doc = {
      "name": t['name'], "theme": t['theme'], "seed": int(t['file'][5:]),
      "start": {"point": 0, "offset": 60},
      "road": {"width": t['width'], "runoff": t['runoff'], "kerbWidth": 1.2, "barrierHeight": 1.2, "barrier": t['barrier']},
      "waypointSpacing": 15,
      "checkpoints": [{"at": c, "time": 0, "bonus": 0} for c in t['cps']],
      "environment": {"rain": t.get('rain', False), "night": t.get('night', False), "fogDensity": 0},
      "scenery": {"trees": t['trees'], "stands": t['stands'], "arrowPanels": True, "turning": t['turning'],
                  "landmark": t['landmark']},
      "showRacingLine": t.get('racing_line', False),
      "race": {"RaceType": "Circuit", "RaceLaps": t['laps'], "RacePlayers": t['players'], "PlayerSpawnPosition": t['players'],
               "TimerCountdownFrom": 3, "DistancePointDensity": 0, "AiSpawnOrder": "Random", "AiSpawnMode": "Random",
               "AiNamingMode": "Random", "AiContinuesAfterFinish": True, "PlayerContinuesAfterFinish": True,
               "RaceStartsOnStartup": True, "EnableStartupCamera": True, "StartMusicAfterCountdown": True,
               "EnableCheckpointArrow": True, "WorkingFPS": 60},
    }
    lines = json.dumps(doc, indent=2).split('\n')
    # centre line, one point per line
    body = ',\n'.join('    ' + json.dumps(p) for p in pts)
    text = json.dumps(doc, indent=2)
    text = text[:-2] + ',\n  "centerline": [\n' + body + '\n  ]\n}\n'
    open(os.path.join(OUT, t['file'] + '.json'), 'w').write(text)
