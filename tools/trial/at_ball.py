#!/usr/bin/env python3
# Usage: tools/trial/at_ball.py MATCH/truth.jsonl... (our team on the left)
# Episodes of "one of our upright field players within 0.5 m of the ball" in
# PlayOn, from the truth: each starts with the first such frame and ends when
# the ball has moved 0.5 m from where it lay then (kicked or pushed) or play
# stops. Printed per match: episodes, those ended by the ball moving, their
# median and longest length, how many took over 10 s, and the total time.
import json,math,os,sys
def run(path,side='left'):
    eps=[]; cur=None; prev=None
    for line in open(path):
        d=json.loads(line)
        if d.get('pm')!='PlayOn' or 'ball' not in d:
            if cur: eps.append((cur[0],prev,False)); cur=None
            prev=None; continue
        t=d['time']; b=d['ball']
        near=any(r['side']==side and r['upright'] and r['unum']!=1 and math.hypot(r['pos'][0]-b[0],r['pos'][1]-b[1])<0.5 for r in d['robots'])
        if cur is None:
            if near: cur=[t,b[0],b[1]]
        else:
            if math.hypot(b[0]-cur[1],b[1]-cur[2])>=0.5:
                eps.append((cur[0],t,True)); cur=None
        prev=t
    if cur: eps.append((cur[0],prev,False))
    kicked=sorted(e[1]-e[0] for e in eps if e[2])
    total=sum(e[1]-e[0] for e in eps)
    med=kicked[len(kicked)//2] if kicked else float('nan')
    print(f"{os.path.basename(os.path.dirname(os.path.abspath(path))):14s} episodes {len(eps):3d} kicked {len(kicked):3d} median {med:5.1f} s  longest {max(kicked) if kicked else 0:5.1f} s  >10 s: {sum(1 for k in kicked if k>10):2d}  total at the ball {total:6.1f} s")
for p in sys.argv[1:]: run(p)
